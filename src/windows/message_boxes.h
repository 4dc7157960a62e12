#pragma once

#include <QString>

class QWidget;

namespace kitvane {

// The message boxes the operations need. The windows implement it with real boxes; tests are
// told the answers to give and fail on a box nobody expected. Every box carries the title
// "Kitvane" unless it names its own.
//
// Every box belongs to the window that asks (`parent`, the asking window or any control in it):
// it opens over that window, and when it closes the keyboard focus goes back there.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // The generic error box: OK button, the failure in plain words.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // A plain box with an OK button.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // A warning with Yes and No buttons and the exclamation icon; true for Yes.
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
    // The same for a question whose Yes destroys a file: No is the answer Enter gives.
    virtual bool ask_to_destroy(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question with two answers of its own (`first`, the one Enter gives, and `second`) and
    // Cancel, which Escape and closing the box give.
    enum class Choice { First, Second, Cancel };
    virtual Choice ask_choice(QWidget* parent, const QString& title, const QString& text, const QString& first,
                              const QString& second) = 0;
};

}  // namespace kitvane
