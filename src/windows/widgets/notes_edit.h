#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

class QTextCursor;

namespace kitvane {

// The box of an add-on's notes: a plain text box whose text is the notes, lines separated by
// CR LF.
//
// A text box lays out a paragraph whole, at every change of it: a note of one line of a million
// characters took minutes to show and a minute for every key. Here a line longer than
// kLongestPiece is held as pieces of about that length, each a paragraph of its own marked as
// going on from the one before, so that only a short piece is laid out again as the user types.
// The pieces end where a line may wrap (after a blank) where one is near, and never inside a
// character (a letter with its accents, a pair of surrogates). notes() joins them without a line
// end: the notes are the same text, only the box shows a wrap where a piece ends.
//
// Paragraphs cost too, however short: notes of many thousands of short lines took a third of a
// second to show. Notes of more than kManyLines lines are shown with short lines sharing a
// paragraph, up to about a piece's length, each ended by a line separator (U+2028), which
// notes() gives back as CR LF.
//
// Keys, pasting and dropping keep the marks right: Enter starts a new line of its own,
// Backspace and Delete at the end of a piece take away the character beyond it, and text pasted
// or dropped is cut into pieces as shown notes are.
class NotesEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype kLongestPiece = 1024;
    // More lines than this are shown several to a paragraph.
    static constexpr qsizetype kManyLines = 1000;

    explicit NotesEdit(QWidget* parent = nullptr);

    // Shows `notes` in place of the text, with an empty undo history and the cursor at the start.
    void show_notes(const QString& notes);
    // The notes the box holds, lines separated by CR LF.
    QString notes() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Inserts `text` at the cursor: each line end starts a line of its own, each long line is
    // cut into pieces.
    void insert_notes(QTextCursor& cursor, QStringView text);

    bool pieces_ = false;  // whether any paragraph goes on from the one before
};

}  // namespace kitvane
