#include "addons/info_pane.h"

namespace kitvane {

InfoPane::InfoPane(QObject* parent) : QObject(parent) {}

QString InfoPane::info_path(const QString&) const { return {}; }
void InfoPane::show_info(const AddonList&) {}
void InfoPane::set_notes(const QString&) {}
void InfoPane::set_rating(int) {}
void InfoPane::erase_info(const AddonList&, const AddonList&) {}
void InfoPane::notes_changed() {}
void InfoPane::rating_changed() {}
void InfoPane::save() const {}

}  // namespace kitvane
