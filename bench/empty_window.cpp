// The baseline of the start-up benchmark: the smallest Qt Widgets program that shows a window
// of the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty"));
    window.resize(721, 534);
    window.show();
    return QApplication::exec();
}
