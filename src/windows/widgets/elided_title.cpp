#include "windows/widgets/elided_title.h"

#include "windows/widgets/caption_text.h"

#include <QFontMetrics>
#include <QGroupBox>

#include <algorithm>

namespace kitvane {

int title_room(const QGroupBox* frame) {
    // The caption starts a little in from the frame's left edge and keeps as much from its
    // right one.
    const int inset = QFontMetrics(frame->font()).horizontalAdvance(QLatin1Char('M'));
    return std::max(0, frame->width() - 2 * inset);
}

void set_elided_title(QGroupBox* frame, const QString& caption) {
    const QString start = caption_start(caption);
    const QString shown = QFontMetrics(frame->font()).elidedText(start, Qt::ElideRight, title_room(frame));
    frame->setTitle(literal_caption(shown));
    frame->setToolTip(shown == start ? QString() : start);
}

}  // namespace kitvane
