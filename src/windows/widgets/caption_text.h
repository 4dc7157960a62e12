#pragma once

#include <QString>

namespace kitvane {

// Buttons, menu items and frame titles take "&" as the mark of an access key. Captions made
// from the user's own texts (type names, the game name, add-on names) must show every "&" as
// it stands, so it is doubled.
inline QString literal_caption(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace kitvane
