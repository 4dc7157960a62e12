#pragma once

#include "platform/message_boxes.h"

#include <QStringList>

namespace kitvane::test {

// Records the text of every message box; a question is answered No.
class RecordingBoxes final : public MessageBoxes {
public:
    void error(const QString& text) override { errors.push_back(text); }
    void inform(const QString& text) override { informed.push_back(text); }
    bool ask_yes_no(const QString&, const QString& text) override {
        asked.push_back(text);
        return false;
    }

    QStringList errors;
    QStringList informed;
    QStringList asked;
};

}  // namespace kitvane::test
