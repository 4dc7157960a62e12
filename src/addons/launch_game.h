#pragma once

#include "addons/outcome.h"
#include "platform/program_starter.h"

#include <QString>

namespace kitvane {

// Starts the game: the application path names one program file, spaces and all, and is never
// split into a program and its arguments, so no other program can run in its place (a path
// "/home/me/My Game/start.sh" never runs "/home/me/My"). The file runs as it is, by its absolute
// path (a relative path is taken from the working folder, never looked up on the search path),
// minimized, without waiting and without a shell.
//
// A blank path is NoApplicationPath. A path that names no file, or a folder, fails with the
// whole path named and the reason in the system's words; so does a start that fails.
Outcome launch_game(const QString& application_path, ProgramStarter& starter);

}  // namespace kitvane
