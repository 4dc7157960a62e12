#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kitvane {

// The What's New window, opened from the Help menu: what this version brings.
class Form1 : public QDialog {
    Q_OBJECT
public:
    // Shows a new window modally over `parent` and discards it when it is closed.
    static void open(QWidget* parent);

    explicit Form1(QWidget* parent = nullptr);

private:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* WHATSNEW;
    QPushButton* Command1;
};

}  // namespace kitvane
