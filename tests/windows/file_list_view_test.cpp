// A file list view while a move changes its list by one name: the view's model changes that
// one row (no reset), its rows stay the list's names, and the highlight stays on its name or
// leaves with it, never landing on a neighbour.
#include "addons/addon_list.h"
#include "support/selectable_list.h"
#include "support/temp_folder.h"
#include "windows/widgets/file_list_view.h"
#include "windows/widgets/rated_name_delegate.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

using kitvane::AddonList;
using kitvane::FileListView;

// A view that records the drags it starts instead of running them (a drag holds its own event
// loop until the button is released).
class RecordingView : public FileListView {
public:
    using FileListView::FileListView;
    QStringList dragged_names;
    QString dragged_folder;

protected:
    void startDrag(Qt::DropActions) override {
        const std::unique_ptr<QMimeData> data(model()->mimeData(selectionModel()->selectedIndexes()));
        if (const std::optional<AddonList::Dragged> dragged = AddonList::dragged(data.get())) {
            dragged_folder = dragged->folder;
            dragged_names = dragged->names;
        }
    }
};

class FileListViewTest : public QObject {
    Q_OBJECT

    static QStringList rows(const FileListView& view) {
        QStringList shown;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            shown.push_back(view.list().name_at(row));
        return shown;
    }

    static QString highlighted(const FileListView& view) {
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        return selected.isEmpty() ? QString() : view.list().name_at(selected.constFirst().row());
    }

private Q_SLOTS:
    void one_name_changes_one_row_data() {
        QTest::addColumn<bool>("arrives");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("highlight");
        QTest::addColumn<QString>("highlight_after");

        QTest::newRow("arrives before the highlight") << true << "a.pak" << "m.pak" << "m.pak";
        QTest::newRow("arrives after the highlight") << true << "z.pak" << "m.pak" << "m.pak";
        QTest::newRow("arrives with nothing highlighted") << true << "a.pak" << "" << "";
        QTest::newRow("the highlighted name leaves") << false << "m.pak" << "m.pak" << "";
        QTest::newRow("the first highlighted name leaves") << false << "b.pak" << "b.pak" << "";
        QTest::newRow("the last highlighted name leaves") << false << "y.pak" << "y.pak" << "";
        QTest::newRow("a name before the highlight leaves") << false << "b.pak" << "m.pak" << "m.pak";
        QTest::newRow("a name after the highlight leaves") << false << "y.pak" << "m.pak" << "m.pak";
    }

    void one_name_changes_one_row() {
        QFETCH(bool, arrives);
        QFETCH(QString, name);
        QFETCH(QString, highlight);
        QFETCH(QString, highlight_after);

        kitvane::test::TempFolder folder;
        for (const char* file : {"b.pak", "c.pak", "m.pak", "n.pak", "y.pak"})
            folder.write(QString::fromLatin1(file), "x");
        kitvane::test::SelectableList list;
        QVERIFY(list.set_folder(folder.path()));
        FileListView view(list, list.selection_model);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (!highlight.isEmpty())
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                              view.visualRect(view.model()->index(view.list().row_of(highlight), 0)).center());
        QCOMPARE(highlighted(view), highlight);

        QSignalSpy reset(view.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(view.model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy picked(&view, &FileListView::picked);
        if (arrives) {
            folder.write(name, "x");
            list.put(name);
        } else {
            QVERIFY(QFile::remove(folder.file(name)));
            list.take(name);
        }
        QCoreApplication::processEvents();

        QCOMPARE(reset.count(), 0);
        QCOMPARE(inserted.count(), arrives ? 1 : 0);
        QCOMPARE(removed.count(), arrives ? 0 : 1);
        QCOMPARE(rows(view), kitvane::list_addon_files(folder.path()));
        QCOMPARE(highlighted(view), highlight_after);
        QCOMPARE(list.selection(), highlight_after);
        QCOMPARE(picked.count(), 0);
    }

    // A press on the first name, then a slanted path across the names below it and out of the
    // list: the drag carries the name pressed, which is highlighted (and picked) again as the
    // drag starts.
    void a_slanted_drag_carries_the_name_pressed() {
        kitvane::test::TempFolder folder;
        for (const char* file : {"alpha.pak", "beta.pak", "gamma.pak", "delta.pak"})
            folder.write(QString::fromLatin1(file), "x");
        kitvane::test::SelectableList list;
        QVERIFY(list.set_folder(folder.path()));
        RecordingView view(list, list.selection_model);
        view.setDragEnabled(true);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy picked(&view, &FileListView::picked);
        QWidget* port = view.viewport();
        const QRect first = view.visualRect(list.index(list.row_of("alpha.pak")));
        const QRect third = view.visualRect(list.index(list.row_of("delta.pak")));

        QTest::mousePress(port, Qt::LeftButton, {}, first.center());
        QCOMPARE(list.selection(), QStringLiteral("alpha.pak"));
        QTest::mouseMove(port, third.center() + QPoint(8, 0));
        QCOMPARE(list.selection(), QStringLiteral("delta.pak"));  // the highlight followed the pointer
        QTest::mouseMove(port, QPoint(port->width() + 20, third.center().y() + 6));
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(port->width() + 20, third.center().y() + 6));

        QCOMPARE(view.dragged_names, QStringList({QStringLiteral("alpha.pak")}));
        QCOMPARE(view.dragged_folder, list.folder());
        QCOMPARE(list.selection(), QStringLiteral("alpha.pak"));
        QVERIFY(!picked.isEmpty());
    }

    // Clicks with and without Ctrl and Shift, as rows of (name, keys) clicked in turn, and the
    // names selected afterwards; a plain click selects one name again. The pane's name (the
    // keyboard position) is the last name clicked.
    void clicks_build_the_selection_data() {
        QTest::addColumn<QStringList>("clicks");  // "name" or "ctrl:name" or "shift:name"
        QTest::addColumn<QStringList>("selected");

        QTest::newRow("a plain click") << QStringList{"c.pak"} << QStringList{"c.pak"};
        QTest::newRow("ctrl adds") << QStringList{"b.pak", "ctrl:d.pak", "ctrl:f.pak"}
                                   << QStringList{"b.pak", "d.pak", "f.pak"};
        QTest::newRow("ctrl takes out again") << QStringList{"b.pak", "ctrl:d.pak", "ctrl:b.pak"} << QStringList{"d.pak"};
        QTest::newRow("shift takes the range") << QStringList{"b.pak", "shift:e.pak"}
                                               << QStringList{"b.pak", "c.pak", "d.pak", "e.pak"};
        QTest::newRow("ctrl then shift") << QStringList{"a.pak", "ctrl:c.pak", "shift:e.pak"}
                                         << QStringList{"a.pak", "c.pak", "d.pak", "e.pak"};
        QTest::newRow("a plain click after many") << QStringList{"a.pak", "shift:f.pak", "d.pak"} << QStringList{"d.pak"};
    }

    void clicks_build_the_selection() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, selected);
        kitvane::test::TempFolder folder;
        for (const char* file : {"a.pak", "b.pak", "c.pak", "d.pak", "e.pak", "f.pak"})
            folder.write(QString::fromLatin1(file), "x");
        kitvane::test::SelectableList list;
        QVERIFY(list.set_folder(folder.path()));
        RecordingView view(list, list.selection_model);
        view.setDragEnabled(true);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QString last;
        for (const QString& click : clicks) {
            const QString keys = click.contains(':') ? click.section(':', 0, 0) : QString();
            last = click.section(':', -1);
            const Qt::KeyboardModifiers modifiers = keys == "ctrl" ? Qt::ControlModifier : keys == "shift" ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(list.index(list.row_of(last))).center());
        }
        QCOMPARE(kitvane::selected_names(list.selection_model), selected);
        QCOMPARE(view.currentIndex().data(AddonList::NameRole).toString(), last);
    }

    // A double click, as the window system gives it (press, release, press, double click,
    // release), with or without Ctrl, on a name selected or not: the list acts on the name
    // double-clicked together with the others selected.
    void a_double_click_acts_on_its_name_data() {
        QTest::addColumn<QStringList>("before");  // names clicked first: "name" or "ctrl:name"
        QTest::addColumn<QString>("double_clicked");  // "name" or "ctrl:name"
        QTest::addColumn<QStringList>("chosen");  // the names selected when the list says a name was chosen

        QTest::newRow("plain, on the one selected") << QStringList{"b.pak"} << "b.pak" << QStringList{"b.pak"};
        QTest::newRow("plain, on another") << QStringList{"b.pak"} << "d.pak" << QStringList{"d.pak"};
        QTest::newRow("ctrl, on one of several selected")
            << QStringList{"b.pak", "ctrl:d.pak", "ctrl:f.pak"} << "ctrl:d.pak" << QStringList{"b.pak", "d.pak", "f.pak"};
        QTest::newRow("ctrl, on the one selected") << QStringList{"c.pak"} << "ctrl:c.pak" << QStringList{"c.pak"};
        QTest::newRow("ctrl, on one not selected")
            << QStringList{"a.pak", "ctrl:b.pak"} << "ctrl:e.pak" << QStringList{"a.pak", "b.pak", "e.pak"};
    }
    void a_double_click_acts_on_its_name() {
        QFETCH(QStringList, before);
        QFETCH(QString, double_clicked);
        QFETCH(QStringList, chosen);
        kitvane::test::TempFolder folder;
        for (const char* file : {"a.pak", "b.pak", "c.pak", "d.pak", "e.pak", "f.pak"})
            folder.write(QString::fromLatin1(file), "x");
        kitvane::test::SelectableList list;
        QVERIFY(list.set_folder(folder.path()));
        RecordingView view(list, list.selection_model);
        view.setDragEnabled(true);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const auto keys_of = [](const QString& click) {
            return click.startsWith("ctrl:") ? Qt::KeyboardModifiers(Qt::ControlModifier) : Qt::KeyboardModifiers();
        };
        const auto point_of = [&](const QString& click) {
            return view.visualRect(list.index(list.row_of(click.section(':', -1)))).center();
        };
        for (const QString& click : before) {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, keys_of(click), point_of(click));
            QTest::qWait(QApplication::doubleClickInterval() + 50);  // no double click of its own
        }
        QStringList selected_when_chosen;
        connect(&view, &FileListView::chosen, this,
                [&] { selected_when_chosen = kitvane::selected_names(list.selection_model); });
        const Qt::KeyboardModifiers keys = keys_of(double_clicked);
        const QPoint at = point_of(double_clicked);
        QTest::mousePress(view.viewport(), Qt::LeftButton, keys, at);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, keys, at);
        QTest::mousePress(view.viewport(), Qt::LeftButton, keys, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), view.viewport()->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, keys);
        QApplication::sendEvent(view.viewport(), &twice);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, keys, at);
        QCOMPARE(selected_when_chosen, chosen);
        QCOMPARE(view.currentIndex().data(AddonList::NameRole).toString(), double_clicked.section(':', -1));
    }

    // Ctrl+A takes every name, Space takes the name at the keyboard position out and in again.
    void keys_build_the_selection() {
        kitvane::test::TempFolder folder;
        for (const char* file : {"a.pak", "b.pak", "c.pak"})
            folder.write(QString::fromLatin1(file), "x");
        kitvane::test::SelectableList list;
        QVERIFY(list.set_folder(folder.path()));
        FileListView view(list, list.selection_model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(list.index(0)).center());
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(kitvane::selected_names(list.selection_model), (QStringList{"a.pak", "b.pak"}));
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(kitvane::selected_names(list.selection_model), (QStringList{"a.pak", "b.pak", "c.pak"}));
        list.selection_model.setCurrentIndex(list.index(1), QItemSelectionModel::NoUpdate);
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(kitvane::selected_names(list.selection_model), (QStringList{"a.pak", "c.pak"}));
        QTest::keyClick(&view, Qt::Key_Space);
        QCOMPARE(kitvane::selected_names(list.selection_model), (QStringList{"a.pak", "b.pak", "c.pak"}));
    }

    // A press on one of several names selected, carried out of the list: the drag carries them
    // all, and the selection stays.
    void a_drag_of_several_carries_them_all() {
        kitvane::test::TempFolder folder;
        for (const char* file : {"alpha.pak", "beta.pak", "gamma.pak", "delta.pak"})
            folder.write(QString::fromLatin1(file), "x");
        kitvane::test::SelectableList list;
        QVERIFY(list.set_folder(folder.path()));
        RecordingView view(list, list.selection_model);
        view.setDragEnabled(true);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget* port = view.viewport();
        const auto centre = [&](const char* name) { return view.visualRect(list.index(list.row_of(name))).center(); };
        QTest::mouseClick(port, Qt::LeftButton, {}, centre("alpha.pak"));
        QTest::mouseClick(port, Qt::LeftButton, Qt::ControlModifier, centre("gamma.pak"));

        QTest::mousePress(port, Qt::LeftButton, {}, centre("gamma.pak"));
        QTest::mouseMove(port, centre("delta.pak"));
        QTest::mouseMove(port, QPoint(port->width() + 20, centre("delta.pak").y()));
        QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(port->width() + 20, centre("delta.pak").y()));

        QCOMPARE(view.dragged_names, (QStringList{"alpha.pak", "gamma.pak"}));
        QCOMPARE(kitvane::selected_names(list.selection_model), (QStringList{"alpha.pak", "gamma.pak"}));
    }

    // A row whose add-on has a rating shows it right-aligned after the name, and its tool tip
    // gives the rating and the first line of the notes; a row without one shows the name alone.
    void a_row_shows_its_rating_and_notes() {
        kitvane::test::TempFolder folder;
        for (const char* file : {"rated.pak", "unrated.pak"})
            folder.write(QString::fromLatin1(file), "x");
        kitvane::test::SelectableList list;
        list.set_info_of([](const QString& name) {
            return name == "rated.pak" ? AddonList::Info{73, QStringLiteral("Old ruins on a hill.")} : AddonList::Info{};
        });
        QVERIFY(list.set_folder(folder.path()));
        FileListView view(list, list.selection_model);
        view.resize(240, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QModelIndex rated = list.index(list.row_of("rated.pak"));
        const QModelIndex unrated = list.index(list.row_of("unrated.pak"));
        QHelpEvent help(QEvent::ToolTip, view.visualRect(rated).center(), view.viewport()->mapToGlobal(view.visualRect(rated).center()));
        QApplication::sendEvent(view.viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains("rated.pak"));
        QVERIFY(QToolTip::text().contains("73"));
        QVERIFY(QToolTip::text().contains("Old ruins on a hill."));
        QCOMPARE(kitvane::RatedNameDelegate::tool_tip(unrated), QStringLiteral("unrated.pak"));

        // Something is drawn at the right end of the rated row, and nothing at that of the other.
        const QImage shot = view.viewport()->grab().toImage();
        const auto inked = [&shot](const QRect& row) {
            const QColor background = shot.pixelColor(row.right() - 40, row.center().y());
            for (int x = row.right() - 20; x < row.right() - 4; ++x) {  // short of the focus frame
                for (int y = row.top() + 1; y < row.bottom(); ++y) {
                    if (shot.pixelColor(x, y) != background)
                        return true;
                }
            }
            return false;
        };
        const qreal ratio = view.viewport()->devicePixelRatioF();
        const auto scaled = [ratio](const QRect& r) { return QRect(QPointF(r.topLeft()) .toPoint() * ratio, r.size() * ratio); };
        QVERIFY(inked(scaled(view.visualRect(rated))));
        QVERIFY(!inked(scaled(view.visualRect(unrated))));
    }

    // The list keeps Qt's model rules through every way its rows change.
    void the_list_keeps_the_model_rules() {
        kitvane::test::TempFolder folder;
        kitvane::test::TempFolder other;
        for (const char* file : {"b.pak", "c.pak", "m.pak"})
            folder.write(QString::fromLatin1(file), "x");
        other.write(QStringLiteral("o.pak"), "x");
        kitvane::test::SelectableList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(list.set_folder(folder.path()));
        QVERIFY(list.select(QStringLiteral("m.pak")));
        // A move out and in.
        folder.write(QStringLiteral("a.pak"), "x");
        list.put(QStringLiteral("a.pak"));
        QVERIFY(QFile::remove(folder.file(QStringLiteral("c.pak"))));
        list.take(QStringLiteral("c.pak"));
        // Outside changes, read by a refresh: names gone and come, in several runs.
        QVERIFY(QFile::remove(folder.file(QStringLiteral("b.pak"))));
        for (const char* file : {"0.pak", "d.pak", "e.pak", "z.pak"})
            folder.write(QString::fromLatin1(file), "x");
        list.refresh();
        QCOMPARE(list.names(), kitvane::list_addon_files(folder.path()));
        QCOMPARE(list.selection(), QStringLiteral("m.pak"));
        // Another folder.
        QVERIFY(list.set_folder(other.path()));
        QCOMPARE(list.names(), QStringList({QStringLiteral("o.pak")}));
        QCOMPARE(list.selection(), QString());
    }
};

}  // namespace

QTEST_MAIN(FileListViewTest)
#include "file_list_view_test.moc"
