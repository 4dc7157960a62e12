#pragma once

#include "platform/message_boxes.h"

#include <QList>
#include <QString>

namespace kitvane::test {

// Records every message box it is asked to show and answers questions with `answer`.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    struct Question {
        QString title;
        QString text;
    };

    void error(const QString& text) override { errors.push_back(text); }
    void inform(const QString& text) override { informed.push_back(text); }
    bool ask_yes_no(const QString& title, const QString& text) override {
        questions.push_back({title, text});
        return answer;
    }

    bool answer = false;
    QList<QString> errors;
    QList<QString> informed;
    QList<Question> questions;
};

}  // namespace kitvane::test
