#include "windows/widgets/notes_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>
#include <vector>

namespace kitvane {

namespace {

// The mark of a paragraph that goes on from the one before: kept in its block format, which the
// box's own undo and redo bring back with the paragraph.
constexpr int kGoesOn = QTextFormat::UserProperty + 1;
// How far back from a piece's end a blank is looked for, to end the piece there.
constexpr qsizetype kLookForBlank = 128;
// The text around a place that tells whether a character begins there.
constexpr qsizetype kAround = 32;

bool goes_on(const QTextBlock& block) { return block.blockFormat().boolProperty(kGoesOn); }

bool is_line_end(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// Whether a character (with every accent on it) begins at `at` of `line`.
bool starts_a_character(QStringView line, qsizetype at) {
    if (at <= 0 || at >= line.size())
        return true;
    const qsizetype from = std::max<qsizetype>(0, at - kAround);
    const qsizetype to = std::min(line.size(), at + kAround);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line.mid(from, to - from).toString());
    finder.setPosition(at - from);
    return finder.isAtBoundary();
}

// Where the piece of `line` that starts at `from` ends: at most kLongestPiece on, after a blank
// where one is near, else where a character begins. A character longer than a piece (a letter
// under thousands of accents) is cut where no surrogate pair is split.
qsizetype piece_end(QStringView line, qsizetype from) {
    const qsizetype most = from + NotesEdit::kLongestPiece;
    if (most >= line.size())
        return line.size();
    for (qsizetype at = most; at > most - kLookForBlank; --at) {
        if (line.at(at - 1).isSpace() && starts_a_character(line, at))
            return at;
    }
    for (qsizetype at = most; at > from + NotesEdit::kLongestPiece / 2; --at) {
        if (starts_a_character(line, at))
            return at;
    }
    return line.at(most).isLowSurrogate() ? most + 1 : most;
}

}  // namespace

NotesEdit::NotesEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void NotesEdit::show_notes(const QString& notes) {
    // Notes without a long line, and of not too many lines, go in as they are, as any text box
    // takes them.
    qsizetype line_start = 0;
    qsizetype lines = 0;
    bool long_line = false;
    for (qsizetype i = 0; i <= notes.size() && !long_line && lines <= kManyLines; ++i) {
        if (i == notes.size() || is_line_end(notes.at(i))) {
            long_line = i - line_start > kLongestPiece;
            line_start = i + 1;
            ++lines;
        }
    }
    pieces_ = false;
    if (!long_line && lines <= kManyLines) {
        setPlainText(notes);
        return;
    }
    setPlainText(QString());
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    insert_notes(cursor, notes);
    cursor.endEditBlock();
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::Start);
}

void NotesEdit::insert_notes(QTextCursor& cursor, QStringView text) {
    QTextBlockFormat new_line = cursor.blockFormat();
    new_line.clearProperty(kGoesOn);
    QTextBlockFormat going_on = new_line;
    going_on.setProperty(kGoesOn, true);
    // The lines, each as [start, end) of `text`.
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    for (qsizetype i = 0, line_start = 0; i <= text.size(); ++i) {
        if (i < text.size() && !is_line_end(text.at(i)))
            continue;
        lines.emplace_back(line_start, i);
        if (i < text.size() && text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;  // CR LF ends one line
        line_start = i + 1;
    }
    // A paragraph is laid out and kept whole, and the box's cost grows with their number: short
    // lines share a paragraph up to about a piece's length, each ended inside it by a line
    // separator, which notes() gives back as the line end it stands for.
    QString paragraph;  // what is inserted next, as one text
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const QStringView line = text.mid(lines[n].first, lines[n].second - lines[n].first);
        for (qsizetype from = 0; from < line.size();) {
            const qsizetype to = piece_end(line, from);
            if (from > 0) {
                cursor.insertText(std::exchange(paragraph, QString()));
                cursor.insertBlock(going_on);
                pieces_ = true;
            }
            paragraph += line.mid(from, to - from);
            from = to;
        }
        if (n + 1 == lines.size())
            break;
        const qsizetype next = lines[n + 1].second - lines[n + 1].first;
        if (paragraph.size() + 1 + next <= kLongestPiece) {
            paragraph += QChar::LineSeparator;
            pieces_ = true;
        } else {
            cursor.insertText(std::exchange(paragraph, QString()));
            cursor.insertBlock(new_line);
        }
    }
    cursor.insertText(paragraph);
}

QString NotesEdit::notes() const {
    if (!pieces_) {
        QString text = toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return text;
    }
    const QTextDocument* document = this->document();
    QString text;
    text.reserve(document->characterCount() + document->blockCount());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin() && !goes_on(block))
            text += QStringLiteral("\r\n");
        text += block.text();
    }
    // As toPlainText() gives them: a line break inside a paragraph ends a line, a no-break space
    // is a space.
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

void NotesEdit::keyPressEvent(QKeyEvent* event) {
    if (!isReadOnly() && pieces_) {
        QTextCursor cursor = textCursor();
        if (event->matches(QKeySequence::InsertParagraphSeparator)) {
            // A line of its own, never one that goes on from the piece it was typed in.
            QTextBlockFormat new_line = cursor.blockFormat();
            new_line.clearProperty(kGoesOn);
            cursor.insertBlock(new_line);
            setTextCursor(cursor);
            ensureCursorVisible();
            return;
        }
        if (!cursor.hasSelection()) {
            const bool back = event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
                              cursor.atBlockStart() && goes_on(cursor.block()) && cursor.block().previous().length() > 1;
            const bool forward = event->matches(QKeySequence::Delete) && cursor.atBlockEnd() &&
                                 goes_on(cursor.block().next()) && cursor.block().next().length() > 1;
            if (back || forward) {
                // The character beyond the end of the piece, not the end itself (which is no
                // character of the notes).
                cursor.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter);
                if (back)
                    cursor.deletePreviousChar();
                else
                    cursor.deleteChar();
                setTextCursor(cursor);
                return;
            }
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void NotesEdit::insertFromMimeData(const QMimeData* source) {
    if (isReadOnly() || source == nullptr || !source->hasText())
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insert_notes(cursor, source->text());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

}  // namespace kitvane
