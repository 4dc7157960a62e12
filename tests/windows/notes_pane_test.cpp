// The info pane of the main window where things go wrong: damaged info files, a full disk under
// the info folder, and notes of very long lines, driven through the real controls.
#include "records/record_reader.h"
#include "support/small_disk.h"
#include "windows/main_window_world.h"
#include "windows/widgets/notes_edit.h"

#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QtTest>

#include <memory>

using kitvane::MessageBoxes;
using kitvane::NotesEdit;
using kitvane::test::MainWindowWorld;
using kitvane::test::SmallDisk;
using kitvane::test::TempFolder;

Q_DECLARE_METATYPE(MessageBoxes::Choice)

namespace {

// What the user does to notes shown in the box.
enum class Edit {
    TypeAtTheEnd,          // a key at the very end
    EnterInTheSecondPiece, // Enter ten characters into the second piece of a long line
    BackspaceAtAPiece,     // Backspace at the start of the second piece
    DeleteAtAPieceEnd,     // Delete at the end of the first piece
    PasteALongLine,        // a line of 3,000 characters pasted at the end
    EnterThenUndo,         // Enter in the second piece, then Ctrl+Z
};

QString long_word(int length) { return QString(length, QLatin1Char('x')); }

}  // namespace

Q_DECLARE_METATYPE(Edit)

class NotesPaneTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindowWorld> world_;

    void set_up_folders(const QStringList& active_files) {
        world_->set_up_folders(active_files, {});
        world_->window->show();
        QVERIFY(QTest::qWaitForWindowExposed(world_->window.get()));
    }
    QString info_path(const QString& addon) const { return world_->info_folder() + addon + QStringLiteral(".ADF"); }
    QString status_text() const { return world_->control<QLabel>("INFOBAR")->text(); }
    NotesEdit* box() const { return world_->control<NotesEdit>("AINF"); }
    // The notes the info file holds once every save is on the disk.
    QString stored_notes(const QString& addon) const {
        world_->workspace.info_pane().flush();
        const std::optional<std::vector<kitvane::RecordValue>> values = kitvane::read_record_file(info_path(addon), 2);
        return values ? values->at(1).as_text() : QStringLiteral("(unreadable)");
    }
    QStringList trashed() const {
        return QDir(world_->home.path() + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::Files);
    }
    // Types `text` at the end of the notes box.
    void type_at_end(const QString& text) {
        box()->setFocus();
        box()->moveCursor(QTextCursor::End);
        QTest::keyClicks(box(), text);
    }

private Q_SLOTS:
    // A small disk mounted once before any thread starts, so that every thread the window starts
    // later (the reader and the saver of info files) sees the disks the tests mount.
    void initTestCase() {
        const TempFolder folder;
        const SmallDisk first(folder.file(QStringLiteral("disk")), 64 * 1024);
    }
    void init() { world_ = std::make_unique<MainWindowWorld>(); }
    void cleanup() {
        QVERIFY2(world_->dialogs.all_answered(), qPrintable(world_->dialogs.unexpected.join(QLatin1Char('\n'))));
        world_.reset();
    }

    void a_damaged_info_file_goes_to_the_trash_and_the_status_line_says_so_data() {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("notes without a rating") << QByteArray("just some notes without a rating");
        QTest::newRow("binary bytes") << QByteArray("\x00\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16);
        QTest::newRow("rating out of range") << QByteArray("0,\"notes kept in the trash\"\r\n");
    }
    void a_damaged_info_file_goes_to_the_trash_and_the_status_line_says_so() {
        QFETCH(QByteArray, damaged);
        world_->program.make_folder(QStringLiteral("info"));
        TempFolder::write_file(info_path(QStringLiteral("map.pak")), damaged);
        set_up_folders({QStringLiteral("map.pak")});

        world_->click_addon("A", QStringLiteral("map.pak"));

        QCOMPARE(world_->info_file(QStringLiteral("map.pak")), QByteArray("50,\"NO INFO\"\r\n"));
        QCOMPARE(box()->notes(), QStringLiteral("NO INFO"));
        const QStringList in_trash = trashed();
        QCOMPARE(in_trash.size(), 1);
        QCOMPARE(TempFolder::read_file(world_->home.path() + QStringLiteral("/.local/share/Trash/files/") +
                                       in_trash.constFirst()),
                 damaged);
        QVERIFY2(status_text().contains(QStringLiteral("map.pak")) && status_text().contains(QStringLiteral("trash")),
                 qPrintable(status_text()));
    }

    // Notes typed while the info folder's disk is full stay in the pane and come back when
    // their add-on is picked again; closing asks what to do with them.
    void notes_typed_on_a_full_disk_are_kept_and_asked_for_at_the_end_data() {
        QTest::addColumn<bool>("room_made");
        QTest::addColumn<QList<MessageBoxes::Choice>>("answers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("room made before closing: saved, nothing asked") << true << QList<MessageBoxes::Choice>{} << true;
        QTest::newRow("quit without saving") << false << QList<MessageBoxes::Choice>{MessageBoxes::Choice::Second} << true;
        QTest::newRow("cancel: the window stays") << false << QList<MessageBoxes::Choice>{MessageBoxes::Choice::Cancel}
                                                  << false;
        QTest::newRow("save again while still full, then cancel")
            << false << QList<MessageBoxes::Choice>{MessageBoxes::Choice::First, MessageBoxes::Choice::Cancel} << false;
    }
    void notes_typed_on_a_full_disk_are_kept_and_asked_for_at_the_end() {
        QFETCH(bool, room_made);
        QFETCH(QList<MessageBoxes::Choice>, answers);
        QFETCH(bool, closes);
        world_->program.make_folder(QStringLiteral("info"));
        SmallDisk disk(world_->program.file(QStringLiteral("info")), 64 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        set_up_folders({QStringLiteral("a.pak"), QStringLiteral("b.pak")});
        TempFolder::write_file(info_path(QStringLiteral("a.pak")), "70,\"old a\"\r\n");
        TempFolder::write_file(info_path(QStringLiteral("b.pak")), "60,\"b notes\"\r\n");
        world_->click_addon("A", QStringLiteral("a.pak"));
        disk.fill();

        type_at_end(QStringLiteral(" typed"));
        world_->workspace.info_pane().flush();
        world_->click_addon("A", QStringLiteral("b.pak"));
        QCOMPARE(box()->notes(), QStringLiteral("b notes"));
        world_->click_addon("A", QStringLiteral("a.pak"));
        QCOMPARE(box()->notes(), QStringLiteral("old a typed"));
        QCOMPARE(world_->workspace.info_pane().unsaved_addons(), QStringList({QStringLiteral("a.pak")}));
        QCOMPARE(TempFolder::read_file(info_path(QStringLiteral("a.pak"))), QByteArray("70,\"old a\"\r\n"));
        QVERIFY2(status_text().contains(QStringLiteral("not saved")), qPrintable(status_text()));

        if (room_made)
            QVERIFY(QFile::remove(disk.path() + QStringLiteral("/filler")));
        for (const MessageBoxes::Choice answer : answers)
            world_->dialogs.expect_choice(answer);
        QCOMPARE(world_->window->close(), closes);

        QCOMPARE(stored_notes(QStringLiteral("a.pak")), room_made ? QStringLiteral("old a typed") : QStringLiteral("old a"));
        if (!answers.isEmpty()) {
            const auto& asked = world_->dialogs.shown.constLast();
            QVERIFY2(asked.text.contains(QStringLiteral("a.pak")) && !asked.text.contains(QStringLiteral("b.pak")),
                     qPrintable(asked.text));
            QCOMPARE(world_->dialogs.choice_buttons,
                     QStringList({QStringLiteral("Save Again"), QStringLiteral("Quit Without Saving")}));
        }
        if (!closes) {
            QVERIFY(world_->window->isVisible());
            QCOMPARE(box()->notes(), QStringLiteral("old a typed"));
        }
    }

    // Once the disk takes writes again, what it refused is written without the user asking.
    void unsaved_notes_are_written_once_the_disk_takes_them() {
        world_->program.make_folder(QStringLiteral("info"));
        SmallDisk disk(world_->program.file(QStringLiteral("info")), 64 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.reason()));
        set_up_folders({QStringLiteral("a.pak")});
        TempFolder::write_file(info_path(QStringLiteral("a.pak")), "70,\"old a\"\r\n");
        world_->click_addon("A", QStringLiteral("a.pak"));
        disk.fill();
        type_at_end(QStringLiteral(" typed"));
        world_->workspace.info_pane().flush();
        QVERIFY(!world_->workspace.info_pane().unsaved_addons().isEmpty());

        QVERIFY(QFile::remove(disk.path() + QStringLiteral("/filler")));
        QTRY_COMPARE_WITH_TIMEOUT(world_->workspace.info_pane().unsaved_addons(), QStringList(), 10000);
        QCOMPARE(stored_notes(QStringLiteral("a.pak")), QStringLiteral("old a typed"));
        QVERIFY2(!status_text().contains(QStringLiteral("not saved")), qPrintable(status_text()));
    }

    // A line far longer than a box lays out at once is held in pieces; whatever the user does to
    // it, the notes saved are the notes edited, joined where the pieces meet.
    void long_lines_are_edited_and_saved_whole_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<Edit>("edit");
        const QString one_line = long_word(5000);
        const QString words = QStringLiteral("word ").repeated(1200);
        const QString combining = QStringLiteral("e\u0301").repeated(2000);
        const QString right_to_left = QStringLiteral("\u05e9\u05dc\u05d5\u05dd ").repeated(1200);
        const QString mixed = QStringLiteral("short\r\n") + long_word(3000) + QStringLiteral("\r\nend");
        const QString megabyte = long_word((1 << 20) - 16);
        const struct {
            const char* name;
            QString notes;
        } shapes[] = {{"one line", one_line}, {"words", words}, {"combining", combining},
                      {"right to left", right_to_left}, {"mixed", mixed}};
        const struct {
            const char* name;
            Edit edit;
        } edits[] = {{"type at the end", Edit::TypeAtTheEnd},     {"enter in a piece", Edit::EnterInTheSecondPiece},
                     {"backspace at a piece", Edit::BackspaceAtAPiece}, {"delete at a piece end", Edit::DeleteAtAPieceEnd},
                     {"paste a long line", Edit::PasteALongLine},  {"enter then undo", Edit::EnterThenUndo}};
        for (const auto& shape : shapes) {
            for (const auto& edit : edits)
                QTest::addRow("%s, %s", shape.name, edit.name) << shape.notes << edit.edit;
        }
        QTest::newRow("a line of a megabyte, type at the end") << megabyte << Edit::TypeAtTheEnd;
        QTest::newRow("a line of a megabyte, enter in a piece") << megabyte << Edit::EnterInTheSecondPiece;
    }
    void long_lines_are_edited_and_saved_whole() {
        QFETCH(QString, notes);
        QFETCH(Edit, edit);
        set_up_folders({QStringLiteral("long.pak")});
        QVERIFY(kitvane::write_records(info_path(QStringLiteral("long.pak")),
                                       {{kitvane::RecordValue::whole_number(70), kitvane::RecordValue::text(notes)}}));
        world_->click_addon("A", QStringLiteral("long.pak"));
        QCOMPARE(box()->notes(), notes);
        QCOMPARE(world_->workspace.info_pane().cut_file_size(), qint64(-1));
        for (QTextBlock block = box()->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() <= NotesEdit::kLongestPiece + 1);

        // The place in the notes where the first long line's first piece ends.
        QTextBlock first = box()->document()->begin();
        while (first.isValid() && first.length() <= NotesEdit::kLongestPiece / 2)
            first = first.next();
        QVERIFY(first.isValid() && first.next().isValid());
        // Where the first piece ends, in the box and in the notes (a line end is two characters
        // of the notes and one of the box).
        const int piece_end = first.position() + first.length() - 1;
        const int piece_end_in_notes = int(notes.indexOf(first.text())) + first.length() - 1;
        // The length of the character (with its accents) after the end of the piece.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, notes);
        characters.setPosition(piece_end_in_notes);
        const int next_character = int(characters.toNextBoundary()) - piece_end_in_notes;
        QTextCursor cursor(box()->document());
        box()->setFocus();
        QString expected;
        switch (edit) {
        case Edit::TypeAtTheEnd:
            type_at_end(QStringLiteral("Z"));
            expected = notes + QStringLiteral("Z");
            break;
        case Edit::EnterInTheSecondPiece:
        case Edit::EnterThenUndo:
            cursor.setPosition(first.next().position() + 10);
            box()->setTextCursor(cursor);
            QTest::keyClick(box(), Qt::Key_Return);
            expected = notes.left(piece_end_in_notes + 10) + QStringLiteral("\r\n") + notes.mid(piece_end_in_notes + 10);
            if (edit == Edit::EnterThenUndo) {
                QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
                expected = notes;
            }
            break;
        case Edit::BackspaceAtAPiece:
            cursor.setPosition(first.next().position());
            box()->setTextCursor(cursor);
            QTest::keyClick(box(), Qt::Key_Backspace);
            expected = notes.left(piece_end_in_notes - 1) + notes.mid(piece_end_in_notes);
            break;
        case Edit::DeleteAtAPieceEnd:
            cursor.setPosition(piece_end);
            box()->setTextCursor(cursor);
            QTest::keyClick(box(), Qt::Key_Delete);
            expected = notes.left(piece_end_in_notes) + notes.mid(piece_end_in_notes + next_character);
            break;
        case Edit::PasteALongLine: {
            box()->moveCursor(QTextCursor::End);
            QApplication::clipboard()->setText(long_word(3000) + QStringLiteral("\nnext"));
            box()->paste();
            expected = notes + long_word(3000) + QStringLiteral("\r\nnext");
            break;
        }
        }
        QCOMPARE(box()->notes().size(), expected.size());
        QVERIFY(box()->notes() == expected);
        QVERIFY(world_->workspace.info_pane().notes() == expected);
        QVERIFY(stored_notes(QStringLiteral("long.pak")) == expected);
        for (QTextBlock block = box()->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() <= 2 * NotesEdit::kLongestPiece + 2);
    }

    // Notes of many short lines are shown several lines to a paragraph; whatever the user does,
    // the notes saved are the notes edited, every line end where it was.
    void many_short_lines_are_edited_and_saved_whole_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<Edit>("edit");
        const QString short_lines = QStringLiteral("a short line\r\n").repeated(5000) + QStringLiteral("last");
        const QString mixed = QStringLiteral("x\r\n").repeated(3000) + long_word(3000) + QStringLiteral("\r\n\r\n") +
                              QStringLiteral("y\r\n").repeated(3000);
        const QString blank = QStringLiteral("\r\n").repeated(4000);
        const struct {
            const char* name;
            QString notes;
        } shapes[] = {{"short lines", short_lines}, {"short lines and a long one", mixed}, {"empty lines", blank}};
        const struct {
            const char* name;
            Edit edit;
        } edits[] = {{"type at the end", Edit::TypeAtTheEnd},
                     {"paste a long line", Edit::PasteALongLine},
                     {"enter then undo", Edit::EnterThenUndo}};
        for (const auto& shape : shapes) {
            for (const auto& edit : edits)
                QTest::addRow("%s, %s", shape.name, edit.name) << shape.notes << edit.edit;
        }
    }
    void many_short_lines_are_edited_and_saved_whole() {
        QFETCH(QString, notes);
        QFETCH(Edit, edit);
        set_up_folders({QStringLiteral("lines.pak")});
        QVERIFY(kitvane::write_records(info_path(QStringLiteral("lines.pak")),
                                       {{kitvane::RecordValue::whole_number(70), kitvane::RecordValue::text(notes)}}));
        world_->click_addon("A", QStringLiteral("lines.pak"));
        QVERIFY(box()->notes() == notes);
        // Far fewer paragraphs than lines, none longer than a piece and its line end.
        QVERIFY(box()->document()->blockCount() < notes.count(QStringLiteral("\r\n")) / 4);
        for (QTextBlock block = box()->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() <= NotesEdit::kLongestPiece + 1);

        box()->setFocus();
        QString expected;
        switch (edit) {
        case Edit::TypeAtTheEnd:
            type_at_end(QStringLiteral("Z"));
            expected = notes + QStringLiteral("Z");
            break;
        case Edit::PasteALongLine:
            box()->moveCursor(QTextCursor::End);
            QApplication::clipboard()->setText(long_word(3000) + QStringLiteral("\nnext\r\nand more"));
            box()->paste();
            expected = notes + long_word(3000) + QStringLiteral("\r\nnext\r\nand more");
            break;
        default: {
            // Enter in the middle of the notes, in a paragraph of several lines, then undone.
            QTextCursor cursor(box()->document());
            cursor.setPosition(box()->document()->characterCount() / 2);
            box()->setTextCursor(cursor);
            QTest::keyClick(box(), Qt::Key_Return);
            QCOMPARE(box()->notes().size(), notes.size() + 2);
            QTest::keyClick(box(), Qt::Key_Z, Qt::ControlModifier);
            expected = notes;
            break;
        }
        }
        QCOMPARE(box()->notes().size(), expected.size());
        QVERIFY(box()->notes() == expected);
        QVERIFY(world_->workspace.info_pane().notes() == expected);
        QVERIFY(stored_notes(QStringLiteral("lines.pak")) == expected);
    }
};

QTEST_MAIN(NotesPaneTest)
#include "notes_pane_test.moc"
