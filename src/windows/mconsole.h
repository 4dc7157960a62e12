#pragma once

#include "settings/program_files.h"
#include "settings/settings.h"
#include "settings/start_up.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>

namespace kitvane {

// The main window.
class MCONSOLE : public QWidget {
    Q_OBJECT
public:
    MCONSOLE(ProgramFiles& files, Settings& settings, QWidget* parent = nullptr);

    // Runs the start-up and shows its results; called once before the window is first shown.
    StartUpResult load();

private:
    ProgramFiles& files_;
    Settings& settings_;
    std::array<QPushButton*, kTypeCount> type_buttons_{};
    QLabel* infobar_ = nullptr;
};

}  // namespace kitvane
