<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>kitvane</name>
    <message>
        <source>there is no trash for this user</source>
        <translation>für diesen Benutzer gibt es keinen Papierkorb</translation>
    </message>
    <message>
        <source>Cannot show a folder: no folder was given.</source>
        <translation>Kein Ordner kann gezeigt werden: Es wurde kein Ordner angegeben.</translation>
    </message>
    <message>
        <source>Folder not found: %1</source>
        <translation>Ordner nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Cannot show %1: it is a file, not a folder.</source>
        <translation>%1 kann nicht gezeigt werden: Es ist eine Datei, kein Ordner.</translation>
    </message>
    <message>
        <source> Addon Info - %1</source>
        <translation> Add-on-Info - %1</translation>
    </message>
    <message>
        <source>Rating : %1%</source>
        <translation>Bewertung : %1 %</translation>
    </message>
    <message>
        <source>no info folder is set (Addon Info Path).</source>
        <translation>es ist kein Info-Ordner festgelegt (Pfad der Add-on-Infos).</translation>
    </message>
    <message>
        <source>Cannot install: no add-on file was chosen.</source>
        <translation>Installieren nicht möglich: Es wurde keine Add-on-Datei gewählt.</translation>
    </message>
    <message>
        <source>Cannot install %1: &quot;%2&quot; is not a file name.</source>
        <translation>%1 kann nicht installiert werden: &quot;%2&quot; ist kein Dateiname.</translation>
    </message>
    <message>
        <source>Cannot install %1: no destination folder was given.</source>
        <translation>%1 kann nicht installiert werden: Es wurde kein Zielordner angegeben.</translation>
    </message>
    <message>
        <source>Cannot install %1: the folder %2 does not exist.</source>
        <translation>%1 kann nicht installiert werden: Der Ordner %2 existiert nicht.</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %3.</source>
        <translation>%1 kann nicht nach %2 verschoben werden: %3.</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: a file of that name is there and the trash cannot take it (%3). Both files are kept.</source>
        <translation>%1 kann nicht nach %2 verschoben werden: Dort liegt eine Datei dieses Namens, und der Papierkorb kann sie nicht aufnehmen (%3). Beide Dateien bleiben erhalten.</translation>
    </message>
    <message>
        <source>Copied %1 to %2, but %3: %4. The file is now in both folders.</source>
        <translation>%1 wurde nach %2 kopiert, aber %3: %4. Die Datei liegt jetzt in beiden Ordnern.</translation>
    </message>
    <message>
        <source>Copied %1 to %2, but kept %1 where it was: it was written to moments ago and may still be being written. The file is now in both folders.</source>
        <translation>%1 wurde nach %2 kopiert, aber an seinem Ort belassen: Die Datei wurde eben erst geschrieben und wird vielleicht noch geschrieben. Die Datei liegt jetzt in beiden Ordnern.</translation>
    </message>
    <message>
        <source>cannot make sure it is on the disk</source>
        <translation>es lässt sich nicht sicherstellen, dass sie auf dem Datenträger ist</translation>
    </message>
    <message>
        <source>%1 was written to meanwhile</source>
        <translation>%1 wurde inzwischen beschrieben</translation>
    </message>
    <message>
        <source>cannot delete %1</source>
        <translation>%1 kann nicht gelöscht werden</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: the link cannot be made to lead to its file from there.</source>
        <translation>%1 kann nicht nach %2 verschoben werden: Die Verknüpfung kann von dort aus nicht auf ihre Datei zeigen.</translation>
    </message>
    <message>
        <source>Cannot %1 %2: it is not a regular file.</source>
        <translation>%2 kann nicht %1 werden: Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Cannot move a file: no file name was given.</source>
        <translation>Keine Datei kann verschoben werden: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Cannot move %1: it is a link to %2, which does not exist.</source>
        <translation>%1 kann nicht verschoben werden: Es ist eine Verknüpfung auf %2, das nicht existiert.</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: the folder %3 does not exist.</source>
        <translation>%1 kann nicht nach %2 verschoben werden: Der Ordner %3 existiert nicht.</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %2 is a folder, not a file.</source>
        <translation>%1 kann nicht nach %2 verschoben werden: %2 ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: %2 is not a regular file.</source>
        <translation>%1 kann nicht nach %2 verschoben werden: %2 ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Cannot move %1 to %2: it is a link to that very file.</source>
        <translation>%1 kann nicht nach %2 verschoben werden: Es ist eine Verknüpfung auf genau diese Datei.</translation>
    </message>
    <message>
        <source>Cannot take %1 back from the trash: %2.</source>
        <translation>%1 kann nicht aus dem Papierkorb zurückgeholt werden: %2.</translation>
    </message>
    <message>
        <source>a file of that name is there again</source>
        <translation>dort liegt wieder eine Datei dieses Namens</translation>
    </message>
    <message>
        <source>it is no longer in the trash</source>
        <translation>sie ist nicht mehr im Papierkorb</translation>
    </message>
    <message>
        <source>Cannot delete a file: no file name was given.</source>
        <translation>Keine Datei kann gelöscht werden: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Cannot delete %1 again: the trash cannot take it (%2).</source>
        <translation>%1 kann nicht erneut gelöscht werden: Der Papierkorb kann die Datei nicht aufnehmen (%2).</translation>
    </message>
    <message>
        <source>Cannot take back the install of %1: the trash cannot take it (%2).</source>
        <translation>Das Installieren von %1 kann nicht zurückgenommen werden: Der Papierkorb kann die Datei nicht aufnehmen (%2).</translation>
    </message>
    <message>
        <source>Cannot install %1 again: the trash cannot take the file of that name (%2).</source>
        <translation>%1 kann nicht erneut installiert werden: Der Papierkorb kann die Datei dieses Namens nicht aufnehmen (%2).</translation>
    </message>
    <message>
        <source>Removed Files KVSET.KVD and KITVANEUSRD.DAT. You must delete addon info files manually in </source>
        <translation>Die Dateien KVSET.KVD und KITVANEUSRD.DAT wurden entfernt. Die Infodateien der Add-ons musst du selbst löschen; sie liegen in </translation>
    </message>
    <message>
        <source>Install Addon - %1</source>
        <translation>Add-on installieren - %1</translation>
    </message>
    <message>
        <source>Launch %1</source>
        <translation>%1 starten</translation>
    </message>
    <message>
        <source> Welcome To Kitvane 1.0</source>
        <translation> Willkommen bei Kitvane 1.0</translation>
    </message>
    <message>
        <source>Cannot open a file: no file name was given.</source>
        <translation>Keine Datei kann geöffnet werden: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Cannot read %1: it is not a regular file.</source>
        <translation>%1 kann nicht gelesen werden: Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Cannot read: no file is open.</source>
        <translation>Lesen nicht möglich: Es ist keine Datei geöffnet.</translation>
    </message>
    <message>
        <source>Cannot read %1: the file ends too early.</source>
        <translation>%1 kann nicht gelesen werden: Die Datei endet zu früh.</translation>
    </message>
    <message>
        <source>Cannot create a file: no file name was given.</source>
        <translation>Keine Datei kann angelegt werden: Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Cannot write %1: it is not a regular file.</source>
        <translation>%1 kann nicht geschrieben werden: Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Cannot write %1: the folder %2 does not exist.</source>
        <translation>%1 kann nicht geschrieben werden: Der Ordner %2 existiert nicht.</translation>
    </message>
    <message>
        <source>Cannot write: no file is open.</source>
        <translation>Schreiben nicht möglich: Es ist keine Datei geöffnet.</translation>
    </message>
    <message>
        <source>… (%1 characters)</source>
        <translation>… (%1 Zeichen)</translation>
    </message>
    <message>
        <source>read</source>
        <comment>file action</comment>
        <translation>gelesen</translation>
    </message>
    <message>
        <source>write</source>
        <comment>file action</comment>
        <translation>geschrieben</translation>
    </message>
    <message>
        <source>save</source>
        <comment>file action</comment>
        <translation>gespeichert</translation>
    </message>
    <message>
        <source>move</source>
        <comment>file action</comment>
        <translation>verschoben</translation>
    </message>
    <message>
        <source>delete</source>
        <comment>file action</comment>
        <translation>gelöscht</translation>
    </message>
    <message>
        <source>start</source>
        <comment>file action</comment>
        <translation>gestartet</translation>
    </message>
    <message>
        <source>error %1</source>
        <translation>Fehler %1</translation>
    </message>
    <message>
        <source>the file or its folder does not exist</source>
        <translation>die Datei oder ihr Ordner existiert nicht</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>keine Berechtigung</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>der Name ist zu lang</translation>
    </message>
    <message>
        <source>it lies on another disk</source>
        <translation>sie liegt auf einem anderen Datenträger</translation>
    </message>
    <message>
        <source>a file of that name is already there</source>
        <translation>dort liegt schon eine Datei dieses Namens</translation>
    </message>
    <message>
        <source>it is still being written; try again once it is complete</source>
        <translation>sie wird noch geschrieben; versuche es erneut, wenn sie vollständig ist</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Cannot %1 %2: %3.</source>
        <translation>%2 kann nicht %1 werden: %3.</translation>
    </message>
    <message>
        <source>Cannot %1 %2.</source>
        <translation>%2 kann nicht %1 werden.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1: %2.</source>
        <translation>Im Ordner %1 kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>No program to start: the program path is empty.</source>
        <translation>Kein Programm zum Starten: Der Programmpfad ist leer.</translation>
    </message>
    <message>
        <source>Cannot start %1: it is a folder, not a program.</source>
        <translation>%1 kann nicht gestartet werden: Es ist ein Ordner, kein Programm.</translation>
    </message>
    <message>
        <source>Cannot start %1: the file is not a program that may be run.</source>
        <translation>%1 kann nicht gestartet werden: Die Datei ist kein ausführbares Programm.</translation>
    </message>
    <message>
        <source>Cannot start %1: %2</source>
        <translation>%1 kann nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>%1 is still being copied: nothing was done with it.</source>
        <translation>%1 wird noch kopiert: Damit wurde nichts getan.</translation>
    </message>
    <message>
        <source>The copy of %1 was cancelled: it is where it was, whole.</source>
        <translation>Das Kopieren von %1 wurde abgebrochen: Die Datei liegt unversehrt, wo sie war.</translation>
    </message>
    <message>
        <source>No place for the view settings.</source>
        <translation>Kein Ort für die Ansichtseinstellungen.</translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation>%1 kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>The archive %1 is damaged (%2): nothing was installed from it.</source>
        <translation>Das Archiv %1 ist beschädigt (%2): Daraus wurde nichts installiert.</translation>
    </message>
    <message>
        <source>The archive %1 is encrypted (%2 needs a password): nothing was installed from it.</source>
        <translation>Das Archiv %1 ist verschlüsselt (%2 braucht ein Passwort): Daraus wurde nichts installiert.</translation>
    </message>
    <message>
        <source>Cannot read the archive %1: %2.</source>
        <translation>Das Archiv %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The install from %1 was cancelled.</source>
        <translation>Die Installation aus %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>%1 was not installed: another file of the archive has the name %2.</source>
        <translation>%1 wurde nicht installiert: Eine andere Datei des Archivs hat den Namen %2.</translation>
    </message>
    <message>
        <source>Cannot unpack %1 into %2: %3.</source>
        <translation>%1 kann nicht nach %2 entpackt werden: %3.</translation>
    </message>
    <message>
        <source>%1 was not installed: it could not be written into %2 (%3).</source>
        <translation>%1 wurde nicht installiert: Die Datei konnte nicht nach %2 geschrieben werden (%3).</translation>
    </message>
    <message>
        <source>The archive %1 is encrypted (its list of files needs a password): nothing was installed from it.</source>
        <translation>Das Archiv %1 ist verschlüsselt (seine Liste der Dateien braucht ein Passwort): Daraus wurde nichts installiert.</translation>
    </message>
    <message>
        <source>The archive %1 has files that share their data, as only an archive made to fill the disk has: nothing was installed from it.</source>
        <translation>Das Archiv %1 hat Dateien, die sich ihre Daten teilen, wie nur ein Archiv, das die Festplatte füllen soll: Daraus wurde nichts installiert.</translation>
    </message>
    <message>
        <source>The archive %1 unpacks to more than the free space on the disk of %2: nothing was installed from it.</source>
        <translation>Das Archiv %1 wird entpackt größer als der freie Platz auf dem Laufwerk von %2: Daraus wurde nichts installiert.</translation>
    </message>
    <message>
        <source>The archive %1 unpacks to more than %2 times its own size, as only an archive made to fill the disk does: nothing was installed from it.</source>
        <translation>Das Archiv %1 wird entpackt mehr als %2-mal so groß wie es selbst, wie nur ein Archiv, das die Festplatte füllen soll: Daraus wurde nichts installiert.</translation>
    </message>
    <message>
        <source>Cannot install %1: &quot;%2&quot; is a name Kitvane keeps for its own temporary files.</source>
        <translation>%1 kann nicht installiert werden: &quot;%2&quot; ist ein Name, den Kitvane für seine eigenen temporären Dateien freihält.</translation>
    </message>
    <message>
        <source>Cannot start %1: the application path must be a full path, starting with /.</source>
        <translation>%1 kann nicht gestartet werden: Der Anwendungspfad muss ein vollständiger Pfad sein, der mit / beginnt.</translation>
    </message>
    <message>
        <source>Cannot take %1 back from the trash: the file the trash holds under its name is another one now. Nothing was changed.</source>
        <translation>%1 kann nicht aus dem Papierkorb zurückgeholt werden: die Datei, die der Papierkorb unter diesem Namen hält, ist jetzt eine andere. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>the info file is damaged and could not be moved aside (%1); it is kept as it is.</source>
        <translation>die Infodatei ist beschädigt und konnte nicht beiseitegelegt werden (%1); sie bleibt, wie sie ist.</translation>
    </message>
</context>
<context>
    <name>kitvane::AboutWindow</name>
    <message>
        <source>Kitvane is a small tool that keeps the addons of your game tidy, with time-saving tools to activate, unactivate, install and rate them. I first made it for my own use, then thought others might find it handy too, so here it is. Kitvane works with any game on Windows 95, 98, NT, ME, 2000 and XP. Coming soon: a preview picture of each addon.</source>
        <translation>Kitvane ist ein kleines Werkzeug, das die Add-ons deines Spiels in Ordnung hält, mit zeitsparenden Helfern zum Aktivieren, Deaktivieren, Installieren und Bewerten. Zuerst habe ich es für mich selbst geschrieben, dann dachte ich, dass es auch anderen nützen könnte – hier ist es also. Kitvane funktioniert mit jedem Spiel unter Windows 95, 98, NT, ME, 2000 und XP. Demnächst: ein Vorschaubild zu jedem Add-on.</translation>
    </message>
    <message>
        <source>Originally designed for Cinderwake Frontier.</source>
        <translation>Ursprünglich für Cinderwake Frontier entwickelt.</translation>
    </message>
    <message>
        <source>Kitvane is freeware. Please do not take credit for this program or pass it off as your own. Questions and ideas: kitvane.author@example.com</source>
        <translation>Kitvane ist Freeware. Bitte gib dieses Programm nicht als dein eigenes aus. Fragen und Ideen: kitvane.author@example.com</translation>
    </message>
    <message>
        <source>System Information Is Unavailable At This Time</source>
        <translation>Die Systeminformationen sind zurzeit nicht verfügbar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation>&amp;Systeminfo...</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
</context>
<context>
    <name>kitvane::EditHistory</name>
    <message>
        <source>Activate %1</source>
        <translation>Aktivieren von %1</translation>
    </message>
    <message>
        <source>Unactivate %1</source>
        <translation>Deaktivieren von %1</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>Löschen von %1</translation>
    </message>
    <message>
        <source>Install %1</source>
        <translation>Installieren von %1</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>%1 rückgängig machen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>%1 wiederholen</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n add-ons</source>
        <translation>
            <numerusform>Löschen von %n Add-on</numerusform>
            <numerusform>Löschen von %n Add-ons</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Activate %n add-ons</source>
        <translation>
            <numerusform>Aktivieren von %n Add-on</numerusform>
            <numerusform>Aktivieren von %n Add-ons</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Unactivate %n add-ons</source>
        <translation>
            <numerusform>Deaktivieren von %n Add-on</numerusform>
            <numerusform>Deaktivieren von %n Add-ons</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>kitvane::InstallWindow</name>
    <message>
        <source>No addons have been installed yet</source>
        <translation>Es wurden noch keine Add-ons installiert</translation>
    </message>
    <message>
        <source>There was an error installing the addon, please insure you provided the correct destination path and addon filename.</source>
        <translation>Beim Installieren des Add-ons ist ein Fehler aufgetreten. Bitte prüfe, ob Zielordner und Dateiname des Add-ons stimmen.</translation>
    </message>
    <message>
        <source>Install An Addon</source>
        <translation>Ein Add-on installieren</translation>
    </message>
    <message>
        <source>Instead of wasting your time, browsing the game folder, copying the addon e.t.c You can use Kitvane to automaticly copy and install a selected addon to your game directory.</source>
        <translation>Statt Zeit damit zu verlieren, den Spielordner zu durchsuchen, das Add-on zu kopieren usw., kannst du ein gewähltes Add-on von Kitvane automatisch in den Ordner deines Spiels kopieren und installieren lassen.</translation>
    </message>
    <message>
        <source>The addon you select will  be installed to - </source>
        <translation>Das gewählte Add-on wird installiert nach - </translation>
    </message>
    <message>
        <source>(Example) </source>
        <translation>(Beispiel) </translation>
    </message>
    <message>
        <source>Install Addon</source>
        <translation>Add-on installieren</translation>
    </message>
    <message>
        <source>Change Destination Folder</source>
        <translation>Zielordner ändern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Destination folder</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>What was installed</source>
        <translation>Was installiert wurde</translation>
    </message>
    <message>
        <source> To install: </source>
        <translation> Zu installieren: </translation>
    </message>
    <message>
        <source> Copying %1 to %2 ...</source>
        <translation> %1 wird nach %2 kopiert ...</translation>
    </message>
    <message>
        <source> The copy of %1 was cancelled: it is where it was, whole.</source>
        <translation> Das Kopieren von %1 wurde abgebrochen: Die Datei liegt unversehrt, wo sie war.</translation>
    </message>
    <message>
        <source> Copied %1 succesfuly to %2</source>
        <translation> %1 erfolgreich nach %2 kopiert</translation>
    </message>
    <message>
        <source> Deleted %1 seccesfuly</source>
        <translation> %1 erfolgreich gelöscht</translation>
    </message>
    <message>
        <source>its name leads out of the folder</source>
        <translation>ihr Name führt aus dem Ordner hinaus</translation>
    </message>
    <message>
        <source>it is a link</source>
        <translation>sie ist ein Verweis</translation>
    </message>
    <message>
        <source>it is a device or a pipe, not a file</source>
        <translation>sie ist ein Gerät oder eine Pipe, keine Datei</translation>
    </message>
    <message>
        <source>it unpacks to far more than it takes in the archive</source>
        <translation>sie wird entpackt weit größer, als sie im Archiv ist</translation>
    </message>
    <message>
        <source> Files in %1 (the checked ones will be installed):</source>
        <translation> Dateien in %1 (die angehakten werden installiert):</translation>
    </message>
    <message>
        <source>    %1 - never installed: %2</source>
        <translation>    %1 - wird nie installiert: %2</translation>
    </message>
    <message>
        <source> No file of %1 was installed: none was checked.</source>
        <translation> Keine Datei aus %1 wurde installiert: Keine war angehakt.</translation>
    </message>
    <message>
        <source> Unpacking %1 ...</source>
        <translation> %1 wird entpackt ...</translation>
    </message>
    <message>
        <source> Installed %1 to %2</source>
        <translation> %1 nach %2 installiert</translation>
    </message>
    <message>
        <source> Not installed: %1 (%2)</source>
        <translation> Nicht installiert: %1 (%2)</translation>
    </message>
    <message>
        <source> Reading %1 ...</source>
        <translation> %1 wird gelesen ...</translation>
    </message>
    <message>
        <source>its name is one Kitvane keeps for its own temporary files</source>
        <translation>ihr Name ist einer, den Kitvane für seine eigenen temporären Dateien freihält</translation>
    </message>
    <message>
        <source>its name cannot be read as a file name</source>
        <translation>ihr Name lässt sich nicht als Dateiname lesen</translation>
    </message>
    <message>
        <source> Nothing was installed.</source>
        <translation> Es wurde nichts installiert.</translation>
    </message>
    <message>
        <source> Nothing was installed: no file was checked.</source>
        <translation> Es wurde nichts installiert: Keine Datei war angehakt.</translation>
    </message>
</context>
<context>
    <name>kitvane::JobBar</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Progress of the add-on being copied</source>
        <translation>Fortschritt beim Kopieren des Add-ons</translation>
    </message>
    <message>
        <source>Cancel the copy</source>
        <translation>Kopieren abbrechen</translation>
    </message>
    <message>
        <source>Copying %1: %2 of %3</source>
        <translation>%1 wird kopiert: %2 von %3</translation>
    </message>
</context>
<context>
    <name>kitvane::MainWindow</name>
    <message>
        <source>Cannot put %1 back into %2: a file of that name is there again.</source>
        <translation>%1 kann nicht zurück nach %2: Dort liegt wieder eine Datei dieses Namens.</translation>
    </message>
    <message>
        <source>Finished a move cut short when Kitvane last ended: %1.</source>
        <translation>Eine beim letzten Ende von Kitvane abgebrochene Verschiebung wurde abgeschlossen: %1.</translation>
    </message>
    <message numerus="yes">
        <source>Finished %n moves cut short when Kitvane last ended: %1.</source>
        <translation>
            <numerusform>%n beim letzten Ende von Kitvane abgebrochene Verschiebung wurde abgeschlossen: %1.</numerusform>
            <numerusform>%n beim letzten Ende von Kitvane abgebrochene Verschiebungen wurden abgeschlossen: %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>A move cut short left an add-on in both folders, its copy not the same as the original: %1.</source>
        <translation>Eine abgebrochene Verschiebung hat ein Add-on in beiden Ordnern gelassen, die Kopie gleicht nicht dem Original: %1.</translation>
    </message>
    <message numerus="yes">
        <source>Moves cut short left %n add-ons in both folders, their copies not the same as the originals: %1.</source>
        <translation>
            <numerusform>Abgebrochene Verschiebungen haben %n Add-on in beiden Ordnern gelassen, die Kopie gleicht nicht dem Original: %1.</numerusform>
            <numerusform>Abgebrochene Verschiebungen haben %n Add-ons in beiden Ordnern gelassen, die Kopien gleichen nicht den Originalen: %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>A note of a move cut short could not be read; no file was changed for it.</source>
        <translation>Eine Notiz einer abgebrochenen Verschiebung war nicht lesbar; dafür wurde keine Datei geändert.</translation>
    </message>
    <message numerus="yes">
        <source>%n notes of moves cut short could not be read; no file was changed for them.</source>
        <translation>
            <numerusform>%n Notiz abgebrochener Verschiebungen war nicht lesbar; dafür wurde keine Datei geändert.</numerusform>
            <numerusform>%n Notizen abgebrochener Verschiebungen waren nicht lesbar; dafür wurde keine Datei geändert.</numerusform>
        </translation>
    </message>
    <message>
        <source>You have already tried this addon (deleted %1). Go on?</source>
        <translation>Du hast dieses Add-on schon ausprobiert (gelöscht am %1). Trotzdem fortfahren?</translation>
    </message>
    <message>
        <source>These files could not be read and were left as they are; Kitvane starts without them:
</source>
        <translation>Diese Dateien konnten nicht gelesen werden und bleiben unverändert; Kitvane startet ohne sie:
</translation>
    </message>
    <message>
        <source>Your settings will not be kept when Kitvane closes.</source>
        <translation>Deine Einstellungen gehen verloren, wenn Kitvane beendet wird.</translation>
    </message>
    <message>
        <source>Add TO Deleted Addons list?</source>
        <translation>Zur Liste gelöschter Add-ons hinzufügen?</translation>
    </message>
    <message>
        <source>Do you wish to add this addon to your &apos;deleted addons&apos; list. If you disliked this addon you may find this feature useful because if you ever try to enable this addon again, Kitvane will warn you you have already tried this addon.</source>
        <translation>Möchtest du dieses Add-on zu deiner Liste &apos;gelöschter Add-ons&apos; hinzufügen? Wenn dir das Add-on nicht gefallen hat, ist das nützlich: Versuchst du je, es wieder zu aktivieren, warnt Kitvane dich, dass du es schon ausprobiert hast.</translation>
    </message>
    <message>
        <source>Add-on type %1</source>
        <translation>Add-on-Typ %1</translation>
    </message>
    <message>
        <source>Disabled add-ons</source>
        <translation>Deaktivierte Add-ons</translation>
    </message>
    <message>
        <source>Active add-ons</source>
        <translation>Aktive Add-ons</translation>
    </message>
    <message>
        <source>Add-on notes</source>
        <translation>Notizen zum Add-on</translation>
    </message>
    <message>
        <source>Rating</source>
        <translation>Bewertung</translation>
    </message>
    <message>
        <source>Show extra options</source>
        <translation>Extras zeigen</translation>
    </message>
    <message>
        <source>Hide extra options</source>
        <translation>Extras ausblenden</translation>
    </message>
    <message>
        <source>Add-on info folder</source>
        <translation>Ordner für Add-on-Infos</translation>
    </message>
    <message>
        <source>No folder is given: ratings and notes are not being saved.</source>
        <translation>Kein Ordner angegeben: Bewertungen und Notizen werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist: ratings and notes are not being saved.</source>
        <translation>Der Ordner %1 existiert nicht: Bewertungen und Notizen werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>The info folder text is %1 characters long: only its start is shown, and it cannot be changed here.</source>
        <translation>Der Text des Info-Ordners ist %1 Zeichen lang: Nur sein Anfang wird gezeigt, und er kann hier nicht geändert werden.</translation>
    </message>
    <message>
        <source> Notes not saved: </source>
        <translation> Notizen nicht gespeichert: </translation>
    </message>
    <message>
        <source> Reading the notes of %1…</source>
        <translation> Die Notizen zu %1 werden gelesen…</translation>
    </message>
    <message>
        <source> The notes of %1 are too long to show whole (%2): they are shown cut and cannot be changed here; the file is kept as it is.</source>
        <translation> Die Notizen zu %1 sind zu lang, um sie ganz zu zeigen (%2): Sie werden gekürzt gezeigt und können hier nicht geändert werden; die Datei bleibt, wie sie ist.</translation>
    </message>
    <message>
        <source> The folder %1 is gone: its list shows nothing until it is back.</source>
        <translation> Der Ordner %1 ist verschwunden: Seine Liste bleibt leer, bis er wieder da ist.</translation>
    </message>
    <message>
        <source> The folder %1 cannot be read (%2): its list shows nothing.</source>
        <translation> Der Ordner %1 kann nicht gelesen werden (%2): Seine Liste bleibt leer.</translation>
    </message>
    <message>
        <source> Changes in %1 are not followed (the system&apos;s limit of watched folders, or no permission): press the type&apos;s button to read the lists again.</source>
        <translation> Änderungen in %1 werden nicht verfolgt (Grenze des Systems für überwachte Ordner oder keine Berechtigung): Drücke die Schaltfläche des Typs, um die Listen neu einzulesen.</translation>
    </message>
    <message>
        <source> %1 was deleted; its notes and rating are still shown and kept.</source>
        <translation> %1 wurde gelöscht; Notizen und Bewertung werden weiter gezeigt und behalten.</translation>
    </message>
    <message>
        <source> %1 is no longer in either add-on folder; its notes and rating are still shown and kept.</source>
        <translation> %1 liegt in keinem der beiden Add-on-Ordner mehr; Notizen und Bewertung werden weiter gezeigt und behalten.</translation>
    </message>
    <message>
        <source>%1 is not a file.</source>
        <translation>%1 ist keine Datei.</translation>
    </message>
    <message>
        <source>%1 is a folder: only files can be installed.</source>
        <translation>%1 ist ein Ordner: Nur Dateien können installiert werden.</translation>
    </message>
    <message>
        <source>Not everything dropped was installed.

</source>
        <translation>Nicht alles Abgelegte wurde installiert.

</translation>
    </message>
    <message>
        <source>The trash cannot take %1: %2. Delete it for good?</source>
        <translation>%1 kann nicht in den Papierkorb: %2. Endgültig löschen?</translation>
    </message>
    <message>
        <source>active</source>
        <translation>aktiven</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>deaktivierten</translation>
    </message>
    <message>
        <source>No add-on is selected in the list of %1 add-ons.</source>
        <translation>In der Liste der %1 Add-ons ist kein Add-on ausgewählt.</translation>
    </message>
    <message>
        <source>No folder is set for the list of %1 add-ons. Choose the folders in Setup.</source>
        <translation>Für die Liste der %1 Add-ons ist kein Ordner festgelegt. Wähle die Ordner unter Einstellungen.</translation>
    </message>
    <message>
        <source>The trash cannot take %1: %2.</source>
        <translation>%1 kann nicht in den Papierkorb: %2.</translation>
    </message>
    <message>
        <source>Cannot start the game: no application path is set (Setup).</source>
        <translation>Das Spiel kann nicht gestartet werden: Kein Programmpfad festgelegt (Einstellungen).</translation>
    </message>
    <message>
        <source> %1 is still being copied: try again when it is done.</source>
        <translation> %1 wird noch kopiert: Versuche es erneut, wenn das Kopieren fertig ist.</translation>
    </message>
    <message>
        <source> The copy of %1 was cancelled: it is where it was, whole.</source>
        <translation> Das Kopieren von %1 wurde abgebrochen: Die Datei liegt unversehrt, wo sie war.</translation>
    </message>
    <message>
        <source>%1 is still being copied. Wait until the copy is done before closing?

Yes waits and then closes; No cancels the copy (the add-on stays where it was) and closes.</source>
        <translation>%1 wird noch kopiert. Vor dem Beenden warten, bis das Kopieren fertig ist?

Ja wartet und beendet dann; Nein bricht das Kopieren ab (das Add-on bleibt, wo es war) und beendet.</translation>
    </message>
    <message>
        <source>Addon Info</source>
        <translation>Add-on-Info</translation>
    </message>
    <message>
        <source>Erase Info</source>
        <translation>Info löschen</translation>
    </message>
    <message>
        <source>Activate Addon</source>
        <translation>Add-on aktivieren</translation>
    </message>
    <message>
        <source>Delete Activated Addon</source>
        <translation>Aktives Add-on löschen</translation>
    </message>
    <message>
        <source>Unactivate Addon</source>
        <translation>Add-on deaktivieren</translation>
    </message>
    <message>
        <source>Delete Unactivated Addon</source>
        <translation>Deaktiviertes Add-on löschen</translation>
    </message>
    <message>
        <source>&lt; Show Extra Options &gt;</source>
        <translation>&lt; Extras zeigen &gt;</translation>
    </message>
    <message>
        <source>&lt;Hide Extra Options &gt;</source>
        <translation>&lt; Extras ausblenden &gt;</translation>
    </message>
    <message>
        <source>Addon Info Path:</source>
        <translation>Pfad der Add-on-Infos:</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Launch </source>
        <translation>Starten </translation>
    </message>
    <message>
        <source>Install Addon</source>
        <translation>Add-on installieren</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Whats New?</source>
        <translation>Was ist neu?</translation>
    </message>
    <message>
        <source>Remove All Files</source>
        <translation>Alle Dateien entfernen</translation>
    </message>
    <message>
        <source> 1 add-on activated</source>
        <translation> 1 Add-on aktiviert</translation>
    </message>
    <message numerus="yes">
        <source> %n add-ons activated</source>
        <translation>
            <numerusform> %n Add-on aktiviert</numerusform>
            <numerusform> %n Add-ons aktiviert</numerusform>
        </translation>
    </message>
    <message>
        <source> 1 add-on unactivated</source>
        <translation> 1 Add-on deaktiviert</translation>
    </message>
    <message numerus="yes">
        <source> %n add-ons unactivated</source>
        <translation>
            <numerusform> %n Add-on deaktiviert</numerusform>
            <numerusform> %n Add-ons deaktiviert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Do you wish to add these %n addons to your &apos;deleted addons&apos; list. If you disliked them you may find this feature useful because if you ever try to enable one of them again, Kitvane will warn you you have already tried it.</source>
        <translation>
            <numerusform>Möchtest du dieses %n Add-on zu deiner Liste &apos;gelöschter Add-ons&apos; hinzufügen? Wenn es dir nicht gefallen hat, ist das nützlich: Versuchst du je, es wieder zu aktivieren, warnt Kitvane dich, dass du es schon ausprobiert hast.</numerusform>
            <numerusform>Möchtest du diese %n Add-ons zu deiner Liste &apos;gelöschter Add-ons&apos; hinzufügen? Wenn sie dir nicht gefallen haben, ist das nützlich: Versuchst du je, eines davon wieder zu aktivieren, warnt Kitvane dich, dass du es schon ausprobiert hast.</numerusform>
        </translation>
    </message>
    <message>
        <source>The trash cannot take 1 add-on:</source>
        <translation>Der Papierkorb kann 1 Add-on nicht aufnehmen:</translation>
    </message>
    <message numerus="yes">
        <source>The trash cannot take %n add-ons:</source>
        <translation>
            <numerusform>Der Papierkorb kann %n Add-on nicht aufnehmen:</numerusform>
            <numerusform>Der Papierkorb kann %n Add-ons nicht aufnehmen:</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete them for good?</source>
        <translation>Endgültig löschen?</translation>
    </message>
    <message>
        <source> 1 add-on deleted</source>
        <translation> 1 Add-on gelöscht</translation>
    </message>
    <message numerus="yes">
        <source> %n add-ons deleted</source>
        <translation>
            <numerusform> %n Add-on gelöscht</numerusform>
            <numerusform> %n Add-ons gelöscht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… and %n more.</source>
        <translation>
            <numerusform>… und %n weiteres.</numerusform>
            <numerusform>… und %n weitere.</numerusform>
        </translation>
    </message>
    <message>
        <source>1 add-on could not be done; the others were:</source>
        <translation>Bei 1 Add-on ging es nicht; die anderen sind erledigt:</translation>
    </message>
    <message numerus="yes">
        <source>%n add-ons could not be done; the others were:</source>
        <translation>
            <numerusform>Bei %n Add-on ging es nicht; die anderen sind erledigt:</numerusform>
            <numerusform>Bei %n Add-ons ging es nicht; die anderen sind erledigt:</numerusform>
        </translation>
    </message>
    <message>
        <source>Find add-ons</source>
        <translation>Add-ons suchen</translation>
    </message>
    <message>
        <source>Find in names and notes</source>
        <translation>In Namen und Notizen suchen</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Read the Folders Again</source>
        <translation>Ordner neu einlesen</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Disabled add-ons shown: %1
Active add-ons shown: %2</source>
        <translation>Angezeigte deaktivierte Add-ons: %1
Angezeigte aktive Add-ons: %2</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Sort by Name</source>
        <translation>Nach Name sortieren</translation>
    </message>
    <message>
        <source>Sort by Date Modified</source>
        <translation>Nach Änderungsdatum sortieren</translation>
    </message>
    <message>
        <source>Sort by Size</source>
        <translation>Nach Größe sortieren</translation>
    </message>
    <message>
        <source>Sort by Rating</source>
        <translation>Nach Bewertung sortieren</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source> The notes of %1 are not saved yet: they are kept and saved as soon as the disk takes them.</source>
        <translation> Die Notizen zu %1 sind noch nicht gespeichert: Sie werden behalten und gespeichert, sobald der Datenträger sie aufnimmt.</translation>
    </message>
    <message numerus="yes">
        <source> The notes of %1 and %n other add-on(s) are not saved yet: they are kept and saved as soon as the disk takes them.</source>
        <translation>
            <numerusform> Die Notizen zu %1 und %n weiterem Add-on sind noch nicht gespeichert: Sie werden behalten und gespeichert, sobald der Datenträger sie aufnimmt.</numerusform>
            <numerusform> Die Notizen zu %1 und %n weiteren Add-ons sind noch nicht gespeichert: Sie werden behalten und gespeichert, sobald der Datenträger sie aufnimmt.</numerusform>
        </translation>
    </message>
    <message>
        <source> The info file of %1 was damaged: it was moved to the trash, and the add-on starts with no info.</source>
        <translation> Die Infodatei von %1 war beschädigt: Sie wurde in den Papierkorb verschoben, und das Add-on beginnt ohne Info.</translation>
    </message>
    <message>
        <source> The info file of %1 was damaged: it was kept as %2, and the add-on starts with no info.</source>
        <translation> Die Infodatei von %1 war beschädigt: Sie wurde als %2 aufbewahrt, und das Add-on beginnt ohne Info.</translation>
    </message>
    <message>
        <source>The notes and ratings of these add-ons could not be saved (the disk may be full):

%1

Make room on the disk and save them again, or quit without them.</source>
        <translation>Die Notizen und Bewertungen dieser Add-ons konnten nicht gespeichert werden (der Datenträger ist vielleicht voll):

%1

Schaffen Sie Platz auf dem Datenträger und speichern Sie sie erneut, oder beenden Sie ohne sie.</translation>
    </message>
    <message>
        <source>Save Again</source>
        <translation>Erneut speichern</translation>
    </message>
    <message>
        <source>Quit Without Saving</source>
        <translation>Ohne Speichern beenden</translation>
    </message>
</context>
<context>
    <name>kitvane::OptionsWindow</name>
    <message>
        <source>There was an error reading the file</source>
        <translation>Beim Lesen der Datei ist ein Fehler aufgetreten</translation>
    </message>
    <message>
        <source>Kitvane Options</source>
        <translation>Kitvane-Einstellungen</translation>
    </message>
    <message>
        <source>Application Path : </source>
        <translation>Programmpfad : </translation>
    </message>
    <message>
        <source>Disabled Addons Path : </source>
        <translation>Pfad deaktivierter Add-ons : </translation>
    </message>
    <message>
        <source>Name Of Game</source>
        <translation>Name des Spiels</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Save Settings</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Load Settings</source>
        <translation>Einstellungen laden</translation>
    </message>
    <message>
        <source>Application Path</source>
        <translation>Programmpfad</translation>
    </message>
    <message>
        <source>Disabled Addons Path</source>
        <translation>Pfad deaktivierter Add-ons</translation>
    </message>
    <message>
        <source>Add-on type %1 name</source>
        <translation>Name von Add-on-Typ %1</translation>
    </message>
    <message>
        <source>Add-on type %1 folder</source>
        <translation>Ordner von Add-on-Typ %1</translation>
    </message>
    <message>
        <source>This value is %1 characters long: only its start is shown, and it cannot be changed here.</source>
        <translation>Dieser Wert ist %1 Zeichen lang: Nur sein Anfang wird gezeigt, und er kann hier nicht geändert werden.</translation>
    </message>
    <message>
        <source>Opened from %1. Nothing changes until you press Apply; closing this window keeps your settings.</source>
        <translation>Geöffnet aus %1. Nichts ändert sich, bis Sie Übernehmen drücken; Schließen dieses Fensters behält Ihre Einstellungen.</translation>
    </message>
</context>
<context>
    <name>kitvane::PreviewWindow</name>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>No preview</source>
        <translation>Keine Vorschau</translation>
    </message>
    <message>
        <source>Picture of the add-on shown</source>
        <translation>Bild des angezeigten Add-ons</translation>
    </message>
</context>
<context>
    <name>kitvane::RatedNameDelegate</name>
    <message>
        <source>Rating: %1%</source>
        <translation>Bewertung: %1%</translation>
    </message>
</context>
<context>
    <name>kitvane::StepTexts</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1, %2 and %3</source>
        <translation>%1, %2 und %3</translation>
    </message>
    <message numerus="yes">
        <source>%1, %2, %3 and %n more</source>
        <translation>
            <numerusform>%1, %2, %3 und %n weitere</numerusform>
            <numerusform>%1, %2, %3 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 replaced, the old one is in the trash: %2 brings it back</source>
        <translation>%1 ersetzt, die alte Datei liegt im Papierkorb: %2 holt sie zurück</translation>
    </message>
    <message>
        <source>%1 replaced, the old ones are in the trash: %2 brings them back</source>
        <translation>%1 ersetzt, die alten Dateien liegen im Papierkorb: %2 holt sie zurück</translation>
    </message>
    <message>
        <source>%1 kept where it was: the trash cannot take the file of that name, so both are kept</source>
        <translation>%1 blieb, wo es war: Der Papierkorb kann die Datei dieses Namens nicht aufnehmen, also bleiben beide erhalten</translation>
    </message>
    <message>
        <source>%1 kept where they were: the trash cannot take the files of those names, so all are kept</source>
        <translation>%1 blieben, wo sie waren: Der Papierkorb kann die Dateien dieser Namen nicht aufnehmen, also bleiben alle erhalten</translation>
    </message>
    <message>
        <source>the old %1 is back from the trash</source>
        <translation>die alte Datei %1 ist aus dem Papierkorb zurück</translation>
    </message>
    <message>
        <source>the old %1 are back from the trash</source>
        <translation>die alten Dateien %1 sind aus dem Papierkorb zurück</translation>
    </message>
    <message>
        <source>the old %1 stays in the trash</source>
        <translation>die alte Datei %1 bleibt im Papierkorb</translation>
    </message>
    <message>
        <source>the old %1 stay in the trash</source>
        <translation>die alten Dateien %1 bleiben im Papierkorb</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 activated</source>
        <translation>%1 aktiviert</translation>
    </message>
    <message>
        <source>1 add-on activated</source>
        <translation>1 Add-on aktiviert</translation>
    </message>
    <message numerus="yes">
        <source>%n add-ons activated</source>
        <translation>
            <numerusform>%n Add-on aktiviert</numerusform>
            <numerusform>%n Add-ons aktiviert</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 unactivated</source>
        <translation>%1 deaktiviert</translation>
    </message>
    <message>
        <source>1 add-on unactivated</source>
        <translation>1 Add-on deaktiviert</translation>
    </message>
    <message numerus="yes">
        <source>%n add-ons unactivated</source>
        <translation>
            <numerusform>%n Add-on deaktiviert</numerusform>
            <numerusform>%n Add-ons deaktiviert</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 deleted</source>
        <translation>%1 gelöscht</translation>
    </message>
    <message>
        <source>1 add-on deleted</source>
        <translation>1 Add-on gelöscht</translation>
    </message>
    <message numerus="yes">
        <source>%n add-ons deleted</source>
        <translation>
            <numerusform>%n Add-on gelöscht</numerusform>
            <numerusform>%n Add-ons gelöscht</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 installed</source>
        <translation>%1 installiert</translation>
    </message>
    <message>
        <source>1 add-on from %1 installed</source>
        <translation>1 Add-on aus %1 installiert</translation>
    </message>
    <message numerus="yes">
        <source>%n add-ons from %1 installed</source>
        <translation>
            <numerusform>%n Add-on aus %1 installiert</numerusform>
            <numerusform>%n Add-ons aus %1 installiert</numerusform>
        </translation>
    </message>
    <message>
        <source>1 add-on installed</source>
        <translation>1 Add-on installiert</translation>
    </message>
    <message numerus="yes">
        <source>%n add-ons installed</source>
        <translation>
            <numerusform>%n Add-on installiert</numerusform>
            <numerusform>%n Add-ons installiert</numerusform>
        </translation>
    </message>
    <message>
        <source> Undone: %1</source>
        <translation> Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source> Redone: %1</source>
        <translation> Wiederholt: %1</translation>
    </message>
</context>
<context>
    <name>kitvane::WelcomeWindow</name>
    <message>
        <source>Please note ALLWAYS make sure you add / after the folder path.</source>
        <translation>Bitte beachte: Setze IMMER ein / hinter den Ordnerpfad.</translation>
    </message>
    <message>
        <source>E.g </source>
        <translation>Z. B. </translation>
    </message>
    <message>
        <source>/ = correct</source>
        <translation>/ = richtig</translation>
    </message>
    <message>
        <source> = wrong.</source>
        <translation> = falsch.</translation>
    </message>
    <message>
        <source>IT IS VERY IMPORTANT!!! That you click the &lt; Show Extra Options &gt; button on the main window, and type in a directory where Kitvane can store addon info files. Default is %1</source>
        <translation>GANZ WICHTIG!!! Klicke im Hauptfenster auf &lt; Extras zeigen &gt; und gib einen Ordner ein, in dem Kitvane die Infodateien der Add-ons speichern kann. Vorgabe ist %1</translation>
    </message>
    <message>
        <source>%1 Your settings will not be kept when Kitvane closes.</source>
        <translation>%1 Deine Einstellungen gehen verloren, wenn Kitvane beendet wird.</translation>
    </message>
    <message>
        <source>Kitvane keeps its own files (%1, %2) in %3</source>
        <translation>Kitvane speichert seine eigenen Dateien (%1, %2) in %3</translation>
    </message>
    <message>
        <source>Fill in the game&apos;s program file, its name and the disabled addons folder as in the picture. There are four addon types because a game keeps different kinds of addon in different folders: give each a name and its folder. Then save your settings with the Save Settings button.</source>
        <translation>Trage wie im Bild die Programmdatei des Spiels, seinen Namen und den Ordner für deaktivierte Add-ons ein. Es gibt vier Add-on-Typen, weil ein Spiel verschiedene Arten von Add-ons in verschiedenen Ordnern hält: Gib jedem einen Namen und seinen Ordner. Speichere deine Einstellungen dann mit der Schaltfläche Einstellungen speichern.</translation>
    </message>
    <message>
        <source>Welcome To Kitvane</source>
        <translation>Willkommen bei Kitvane</translation>
    </message>
    <message>
        <source>Kitvane has detected this is the fist time you have used Kitvane. Thank you for downloading Kitvane.</source>
        <translation>Kitvane hat erkannt, dass du Kitvane zum ersten Mal benutzt. Danke, dass du Kitvane heruntergeladen hast.</translation>
    </message>
    <message>
        <source>Here are some instructions to get you started.</source>
        <translation>Hier ein paar Hinweise für den Anfang.</translation>
    </message>
    <message>
        <source>First start by clicking on the Setup Menu in the main window, this options window should appear.</source>
        <translation>Klicke zuerst im Hauptfenster auf das Menü Einstellungen; dieses Einstellungsfenster sollte erscheinen.</translation>
    </message>
    <message>
        <source>These are the only options you need to get Kitvane working. I reccomend you also look at the install addons option under the menu, as this allows you quickly to instal downloaded addons from places such as the desktop to your game.</source>
        <translation>Mehr Einstellungen braucht Kitvane nicht. Sieh dir auch den Menüpunkt Add-on installieren an: Damit installierst du heruntergeladene Add-ons schnell, etwa vom Desktop, in dein Spiel.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>kitvane::WhatsNewWindow</name>
    <message>
        <source>Kitvane now works under desktop skinning tools. The addon info has been tested and the folder where the addon info files are kept can now be set by you. Kitvane remembers your last settings between runs, so you do not need to load them again every time. Lots of errors have been fixed. Found another one? Write to kitvane.author@example.com</source>
        <translation>Kitvane läuft jetzt auch mit Programmen, die das Aussehen des Desktops ändern. Die Add-on-Infos wurden getestet, und den Ordner für die Infodateien der Add-ons kannst du jetzt selbst festlegen. Kitvane merkt sich deine letzten Einstellungen, du musst sie also nicht jedes Mal neu laden. Viele Fehler wurden behoben. Noch einen gefunden? Schreib an kitvane.author@example.com</translation>
    </message>
    <message>
        <source>Whats New?</source>
        <translation>Was ist neu?</translation>
    </message>
    <message>
        <source>Thank you for downloading Version 1.5 of Kitvane.</source>
        <translation>Danke, dass du Version 1.5 von Kitvane heruntergeladen hast.</translation>
    </message>
    <message>
        <source>New Features For V 5.1</source>
        <translation>Neu in V 5.1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
