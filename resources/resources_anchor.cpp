// Pictures are compiled in through the Qt resource system; this file gives the library a body.
