#pragma once

#include "windows/dialogs.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace kitvane::test {

// Stands in for every message box and file dialog. A test says in advance which dialogs it
// expects and what the user answers; anything else is recorded in `unexpected`, which a test's
// cleanup checks. Nothing here ever blocks.
class FakeDialogs final : public Dialogs {
public:
    enum class Kind { Error, Inform, AskYesNo, OpenFile, SaveFile, ChooseFolder };

    struct Shown {
        Kind kind;
        QString title;
        QString text;  // message text, or the start folder of a folder chooser
        FileDialogRequest request;
    };

    void expect(Kind kind, std::optional<QString> answer = std::nullopt, bool yes = false) {
        expected_.push_back({kind, std::move(answer), yes});
    }
    void expect_error() { expect(Kind::Error); }
    void expect_inform() { expect(Kind::Inform); }
    void expect_yes_no(bool yes) { expect(Kind::AskYesNo, std::nullopt, yes); }
    void expect_open_file(std::optional<QString> answer) { expect(Kind::OpenFile, std::move(answer)); }
    void expect_save_file(std::optional<QString> answer) { expect(Kind::SaveFile, std::move(answer)); }
    void expect_choose_folder(std::optional<QString> answer) { expect(Kind::ChooseFolder, std::move(answer)); }

    // Every expected dialog was shown and nothing else.
    bool all_answered() const { return expected_.empty() && unexpected.isEmpty(); }

    void error(const QString& text) override { take(Kind::Error, {}, text, {}); }
    void inform(const QString& text) override { take(Kind::Inform, {}, text, {}); }
    bool ask_yes_no(const QString& title, const QString& text) override {
        return take(Kind::AskYesNo, title, text, {}).yes;
    }
    std::optional<QString> open_file(QWidget*, const FileDialogRequest& request) override {
        return take(Kind::OpenFile, {}, {}, request).answer;
    }
    std::optional<QString> save_file(QWidget*, const FileDialogRequest& request) override {
        return take(Kind::SaveFile, {}, {}, request).answer;
    }
    std::optional<QString> choose_folder(QWidget*, const QString& start) override {
        return take(Kind::ChooseFolder, {}, start, {}).answer;
    }

    QList<Shown> shown;
    QStringList unexpected;

private:
    struct Answer {
        Kind kind;
        std::optional<QString> answer;
        bool yes = false;
    };

    Answer take(Kind kind, const QString& title, const QString& text, const FileDialogRequest& request) {
        shown.push_back({kind, title, text, request});
        if (expected_.empty() || expected_.front().kind != kind) {
            unexpected.push_back(QStringLiteral("dialog %1 nobody expected: %2").arg(int(kind)).arg(text));
            return {kind, std::nullopt, false};  // as if cancelled, or No
        }
        Answer answer = expected_.front();
        expected_.pop_front();
        return answer;
    }

    std::deque<Answer> expected_;
};

}  // namespace kitvane::test
