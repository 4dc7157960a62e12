#pragma once

#include "addons/outcome.h"
#include "platform/program_starter.h"

#include <QString>

namespace kitvane {

// Starts the game: the application path names one program file, spaces and all, and is never
// split into a program and its arguments, so no other program can run in its place (a path
// "/home/me/My Game/start.sh" never runs "/home/me/My"). Only a full path runs: a relative one is
// refused, never taken from the working folder nor looked up on the search path. The file runs
// as it is, minimized, without waiting and without a shell.
//
// A blank path is NoApplicationPath. A relative path, a path that names no file, or a folder,
// fails with the whole path named and the reason; so does a start that fails.
Outcome launch_game(const QString& application_path, ProgramStarter& starter);

}  // namespace kitvane
