// The real message boxes and file dialogs behind QtDialogs: a box opens over the window that
// asked and gives the focus back to it; the "*.*" filter lists every file.
#include "support/temp_folder.h"
#include "windows/dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace kitvane {
namespace {

using test::TempFolder;

// A top-level window with a box and a button.
struct Window {
    QWidget widget;
    QLineEdit* box = new QLineEdit(&widget);
    QPushButton* button = new QPushButton(QStringLiteral("Ask"), &widget);

    explicit Window(const QString& title) {
        widget.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(box);
        layout->addWidget(button);
        widget.resize(300, 120);
    }
};

// What the box that opened looked like, seen from its own event loop.
struct SeenBox {
    QWidget* parent = nullptr;
    QString title;
    QString text;
    bool active = false;
};

// Runs `answer` on the message box once it is open (the modal box runs its own event loop).
void when_box_opens(SeenBox& seen, std::function<void(QMessageBox*)> answer) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen, answer = std::move(answer), tries = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Waits for the box to show and to take the focus (or up to 3 s for that).
        if (!box || !box->isVisible() || (!box->isActiveWindow() && tries < 300)) {
            if (++tries > 600) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        seen = {box->parentWidget(), box->windowTitle(), box->text(), box->isActiveWindow()};
        answer(box);
    });
    timer->start();
}

// The names a file dialog lists, once it has read its folder.
QStringList listed_names(QFileDialog& dialog) {
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!view)
        return {};
    QStringList names;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
        names << model->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    return names;
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Window> main_;
    std::unique_ptr<Window> asking_;
    std::unique_ptr<QtDialogs> dialogs_;

    void show_and_activate(Window& window) {
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        window.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window.widget));
    }

private Q_SLOTS:
    void init() {
        main_ = std::make_unique<Window>(QStringLiteral("main"));
        asking_ = std::make_unique<Window>(QStringLiteral("asking"));
        dialogs_ = std::make_unique<QtDialogs>(&main_->widget);  // as the program makes it
        show_and_activate(*main_);
        asking_->widget.move(main_->widget.pos() + QPoint(400, 0));
        show_and_activate(*asking_);
    }
    void cleanup() {
        dialogs_.reset();
        asking_.reset();
        main_.reset();
    }

    void a_box_opens_over_the_window_that_asked_data() {
        QTest::addColumn<int>("kind");  // 0 error, 1 inform, 2 ask
        QTest::newRow("error") << 0;
        QTest::newRow("inform") << 1;
        QTest::newRow("yes or no") << 2;
    }
    void a_box_opens_over_the_window_that_asked() {
        QFETCH(int, kind);
        // The asking window's box has the focus; the user pressed its button with the keyboard.
        asking_->box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), asking_->box);

        SeenBox seen;
        when_box_opens(seen, [](QMessageBox* box) {
            QAbstractButton* answer = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok);
            QVERIFY(answer);
            answer->click();
        });
        bool yes = false;
        if (kind == 0)
            dialogs_->error(asking_->button, QStringLiteral("broken"));
        else if (kind == 1)
            dialogs_->inform(asking_->button, QStringLiteral("said"));
        else
            yes = dialogs_->ask_yes_no(asking_->button, QStringLiteral("Sure?"), QStringLiteral("asked"));

        QCOMPARE(seen.parent, &asking_->widget);
        QVERIFY(seen.active);
        QCOMPARE(seen.title, kind == 2 ? QStringLiteral("Sure?") : QStringLiteral("Kitvane"));
        QCOMPARE(yes, kind == 2);
        // The focus is back where it was, in the window that asked.
        QTRY_COMPARE(QApplication::activeWindow(), &asking_->widget);
        QTRY_COMPARE(QApplication::focusWidget(), asking_->box);
    }

    // Enter gives the default answer: Yes to the delete warning, No to a question whose Yes
    // destroys a file.
    void enter_answers_no_where_yes_destroys_a_file_data() {
        QTest::addColumn<bool>("destroys");
        QTest::newRow("a plain question") << false;
        QTest::newRow("a question that destroys") << true;
    }
    void enter_answers_no_where_yes_destroys_a_file() {
        QFETCH(bool, destroys);
        SeenBox seen;
        when_box_opens(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        const bool yes = destroys ? dialogs_->ask_to_destroy(asking_->button, QStringLiteral("Gone?"), QStringLiteral("for good"))
                                  : dialogs_->ask_yes_no(asking_->button, QStringLiteral("Sure?"), QStringLiteral("asked"));
        QCOMPARE(yes, !destroys);
    }

    void a_box_nobody_owns_goes_to_the_main_window() {
        SeenBox seen;
        when_box_opens(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        dialogs_->inform(nullptr, QStringLiteral("said"));
        QCOMPARE(seen.parent, &main_->widget);
    }

    // "*.*" means every file where it comes from; here it lists names without a dot too, shows
    // as "*.*", and a name without a dot is accepted.
    void the_any_file_filter_lists_names_without_a_dot() {
        TempFolder folder;
        for (const char* name : {"README", "mymap", "x.zip"})
            folder.write(QString::fromLatin1(name), "bytes");

        QFileDialog dialog(&asking_->widget);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(folder.path());
        configure_file_dialog(dialog, FileDialogRequest{QString(), QStringLiteral("*.*"), false});
        dialog.show();
        QTRY_COMPARE(listed_names(dialog), (QStringList{"README", "mymap", "x.zip"}));
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText(), QStringLiteral("*.*"));

        // The user types the name and presses Enter.
        auto* name_box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name_box);
        name_box->setFocus();
        name_box->clear();
        QTest::keyClicks(name_box, QStringLiteral("README"));
        QTest::keyClick(name_box, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFiles(), QStringList{folder.file(QStringLiteral("README"))});
    }

    // The other filters stay as they are: "*.KVF" lists profiles only; no filter lists every file.
    void other_filters_list_what_they_name_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("profiles") << "*.KVF" << QStringList{"mine.KVF"};
        QTest::newRow("no filter") << "" << QStringList{"README", "mine.KVF", "x.zip"};
    }
    void other_filters_list_what_they_name() {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        TempFolder folder;
        for (const char* name : {"README", "mine.KVF", "x.zip"})
            folder.write(QString::fromLatin1(name), "bytes");
        QFileDialog dialog(&asking_->widget);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(folder.path());
        configure_file_dialog(dialog, FileDialogRequest{QString(), filter, false});
        dialog.show();
        QTRY_COMPARE(listed_names(dialog), listed);
    }
};

}  // namespace kitvane

QTEST_MAIN(kitvane::DialogsTest)
#include "dialogs_test.moc"
