#pragma once

#include <QString>

namespace kitvane {

// A text as a search compares it: its accents taken off (decomposed, the marks left out) and
// its case folded, so that "Éte" is found by "ete". Texts of plain ASCII take the quick way.
QString search_form(const QString& text);

}  // namespace kitvane
