// Linked into every window test: the application starts with the program's own font, as the
// program does, so that the windows stand where their layout tables put them. Tests of other
// fonts set theirs on top.
#include "windows/widgets/program_font.h"

#include <QCoreApplication>

namespace {

void use_program_font_at_start() { kitvane::use_program_font(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(use_program_font_at_start)
