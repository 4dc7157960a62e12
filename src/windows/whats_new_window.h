#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kitvane {

// The What's New window, opened from the Help menu: what this version brings.
class WhatsNewWindow : public QDialog {
    Q_OBJECT
public:
    // Shows a new window modally over `parent` and discards it when it is closed.
    static void open(QWidget* parent);

    explicit WhatsNewWindow(QWidget* parent = nullptr);

private:
    QLabel* thanks_label_;
    QLabel* features_title_;
    QLabel* whats_new_text_;
    QPushButton* close_button_;
};

}  // namespace kitvane
