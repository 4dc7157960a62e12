#pragma once

#include "windows/widgets/long_text.h"

#include <QString>

namespace kitvane {

// Buttons, menu items and frame titles take "&" as the mark of an access key. Captions made
// from the user's own texts (type names, the game name, add-on names) must show every "&" as
// it stands, so it is doubled. A text too long for any caption shows its start (long_text.h).
inline QString literal_caption(const QString& text) {
    return caption_start(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace kitvane
