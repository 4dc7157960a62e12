#pragma once

#include <QString>

class QGroupBox;

namespace kitvane {

// Gives a frame a caption that fits on its top edge: a caption too wide for it (a long add-on
// name) ends with "…", and its tool tip then names it whole. Every "&" shows as it stands.
void set_elided_title(QGroupBox* frame, const QString& caption);

// The room a frame's caption has, in pixels.
int title_room(const QGroupBox* frame);

}  // namespace kitvane
