// A file list view while a move changes its list by one name: the view's model changes that
// one row (no reset), its rows stay the list's names, and the highlight stays on its name or
// leaves with it, never landing on a neighbour.
#include "addons/addon_list.h"
#include "support/selectable_list.h"
#include "support/temp_folder.h"
#include "windows/widgets/file_list_view.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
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
