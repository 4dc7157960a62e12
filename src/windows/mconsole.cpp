#include "windows/mconsole.h"

#include "windows/twips.h"

namespace kitvane {

MCONSOLE::MCONSOLE(ProgramFiles& files, Settings& settings, QWidget* parent)
    : QWidget(parent), files_(files), settings_(settings) {
    setWindowTitle(QStringLiteral("Kitvane"));
    setFixedSize(px(10815), px(8010));
    const int lefts[kTypeCount] = {120, 2760, 5400, 8040};
    for (int i = 0; i < kTypeCount; ++i) {
        type_buttons_[std::size_t(i)] = new QPushButton(this);
        type_buttons_[std::size_t(i)]->setGeometry(twips_rect(lefts[i], 120, 2415, 375));
    }
    infobar_ = new QLabel(this);
    infobar_->setGeometry(twips_rect(-120, 7320, 11055, 255));
}

StartUpResult MCONSOLE::load() {
    StartUpResult result = start_up(files_, settings_);
    if (result.first_run)
        return result;
    infobar_->setText(result.status_text);
    for (int i = 0; i < kTypeCount; ++i)
        type_buttons_[std::size_t(i)]->setText(result.type_captions[std::size_t(i)]);
    setWindowTitle(settings_.type_view(result.type_to_show).window_caption);
    return result;
}

}  // namespace kitvane
