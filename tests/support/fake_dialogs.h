#pragma once

#include "windows/dialogs.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <deque>

namespace kitvane::test {

// Stands in for every message box and file dialog. A test says in advance which dialogs it
// expects and what the user answers; anything else is recorded in `unexpected`, which a test's
// cleanup checks. Nothing here ever blocks.
class FakeDialogs final : public Dialogs {
public:
    // AskToDestroy: a Yes/No question whose default answer is No.
    enum class Kind { Error, Inform, AskYesNo, AskToDestroy, AskChoice, OpenFile, SaveFile, ChooseFolder };

    struct Shown {
        Kind kind;
        QWidget* parent;  // the window (or control) that asked
        QString title;
        QString text;  // message text, or the start folder of a folder chooser
        FileDialogRequest request;
    };

    void expect(Kind kind, std::optional<QString> answer = std::nullopt, bool yes = false) {
        expected_.push_back({kind, std::move(answer), yes, false});
    }
    void expect_error() { expect(Kind::Error); }
    void expect_inform() { expect(Kind::Inform); }
    void expect_yes_no(bool yes) { expect(Kind::AskYesNo, std::nullopt, yes); }
    void expect_to_destroy(bool yes) { expect(Kind::AskToDestroy, std::nullopt, yes); }
    void expect_choice(Choice choice) {
        expected_.push_back({Kind::AskChoice, std::nullopt, false, false, choice});
    }
    void expect_open_file(std::optional<QString> answer) { expect(Kind::OpenFile, std::move(answer)); }
    void expect_save_file(std::optional<QString> answer) { expect(Kind::SaveFile, std::move(answer)); }
    void expect_choose_folder(std::optional<QString> answer) { expect(Kind::ChooseFolder, std::move(answer)); }
    // The user picks `answer` in a save dialog. Where that file exists and the request asks to
    // confirm an overwrite, the dialog asks, the user says No and the dialog ends as cancelled
    // (counted in `overwrites_refused`); without that request the answer stands.
    void expect_save_file_refusing_overwrite(QString answer) {
        expected_.push_back({Kind::SaveFile, std::move(answer), false, true});
    }

    // Every expected dialog was shown and nothing else.
    bool all_answered() const { return expected_.empty() && unexpected.isEmpty(); }

    void error(QWidget* parent, const QString& text) override { take(Kind::Error, parent, {}, text, {}); }
    void inform(QWidget* parent, const QString& text) override { take(Kind::Inform, parent, {}, text, {}); }
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override {
        return take(Kind::AskYesNo, parent, title, text, {}).yes;
    }
    bool ask_to_destroy(QWidget* parent, const QString& title, const QString& text) override {
        return take(Kind::AskToDestroy, parent, title, text, {}).yes;
    }
    Choice ask_choice(QWidget* parent, const QString& title, const QString& text, const QString& first,
                      const QString& second) override {
        choice_buttons = {first, second};
        return take(Kind::AskChoice, parent, title, text, {}).choice;
    }
    std::optional<QString> open_file(QWidget* parent, const FileDialogRequest& request) override {
        return take(Kind::OpenFile, parent, {}, {}, request).answer;
    }
    std::optional<QString> save_file(QWidget* parent, const FileDialogRequest& request) override {
        const Answer answer = take(Kind::SaveFile, parent, {}, {}, request);
        if (answer.refuse_overwrite && answer.answer && request.confirm_overwrite && QFileInfo::exists(*answer.answer)) {
            ++overwrites_refused;
            return std::nullopt;
        }
        return answer.answer;
    }
    std::optional<QString> choose_folder(QWidget* parent, const QString& start) override {
        return take(Kind::ChooseFolder, parent, {}, start, {}).answer;
    }

    QList<Shown> shown;
    QStringList unexpected;
    QStringList choice_buttons;  // the two answers of the last choice asked
    int overwrites_refused = 0;

private:
    struct Answer {
        Kind kind;
        std::optional<QString> answer;
        bool yes = false;
        bool refuse_overwrite = false;
        Choice choice = Choice::Cancel;
    };

    Answer take(Kind kind, QWidget* parent, const QString& title, const QString& text,
                const FileDialogRequest& request) {
        shown.push_back({kind, parent, title, text, request});
        Answer answer{kind, std::nullopt, false, false, Choice::Cancel};  // as if cancelled, or No
        if (expected_.empty() || expected_.front().kind != kind) {
            unexpected.push_back(QStringLiteral("dialog %1 nobody expected: %2").arg(int(kind)).arg(text));
            return answer;
        }
        answer = std::move(expected_.front());
        expected_.pop_front();
        return answer;
    }

    std::deque<Answer> expected_;
};

}  // namespace kitvane::test
