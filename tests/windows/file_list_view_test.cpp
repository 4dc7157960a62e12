// A file list view while a move changes its list by one name: the view's model changes that
// one row (no reset), its rows stay the list's names, and the highlight stays on its name or
// leaves with it, never landing on a neighbour.
#include "addons/addon_list.h"
#include "support/temp_folder.h"
#include "windows/widgets/file_list_view.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

using kitvane::AddonList;
using kitvane::FileListView;

class FileListViewTest : public QObject {
    Q_OBJECT

    static QStringList rows(const FileListView& view) {
        QStringList shown;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            shown.push_back(view.names().name_at(row));
        return shown;
    }

    static QString highlighted(const FileListView& view) {
        const QModelIndexList selected = view.selectionModel()->selectedIndexes();
        return selected.isEmpty() ? QString() : view.names().name_at(selected.constFirst().row());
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
        AddonList list;
        QVERIFY(list.set_folder(folder.path()));
        FileListView view(list);
        view.resize(200, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        if (!highlight.isEmpty())
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                              view.visualRect(view.model()->index(view.names().row_of(highlight), 0)).center());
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
};

}  // namespace

QTEST_MAIN(FileListViewTest)
#include "file_list_view_test.moc"
