#pragma once

#include "addons/outcome.h"
#include "platform/program_starter.h"

#include <QString>

namespace kitvane {

// Starts the game named by the application path, minimized, without waiting and without a
// shell. A path naming an existing file runs as it is; any other text is split as a command
// line (double quotes group words) into the program and its arguments.
Outcome launch_game(const QString& application_path, ProgramStarter& starter);

}  // namespace kitvane
