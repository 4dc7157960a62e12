/*
 * Reads the command line in two passes over one set of options. answer_command_line works on a
 * copy of the arguments and yields an exit status or nothing; files_on_command_line later reads
 * what the QApplication left and returns the files. Both register Qt's options through
 * accept_qt_options, as the parser refuses an option it was not told of. name_application has to
 * run before them, since the version and error texts print the name it sets.
 */
#include "app/command_line.h"

#include "windows/app_info.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

namespace kitvane {

namespace {

// The options QGuiApplication and QApplication take from the command line themselves: known
// here so that they are not refused, and listed only by --help-all.
struct QtOption {
    const char* name;
    // Decides whether the parser consumes the next argument too: with false for "style", the
    // "fusion" of "-style fusion" would be taken for a FILE.
    bool takes_value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"display", true}, {"geometry", true}, {"style", true}, {"stylesheet", true},
    {"qmljsdebugger", true}, {"reverse", false}, {"widgetcount", false},
};

// Adds the Qt options, hidden from --help, and returns their lines for --help-all.
QString accept_qt_options(QCommandLineParser& parser) {
    QString lines = QStringLiteral("\nQt options, left for Qt:\n");
    for (const QtOption& qt : kQtOptions) {
        const QString name = QString::fromLatin1(qt.name);
        // A value name that is not empty is what makes the parser expect a value; an empty one
        // declares a plain switch.
        QCommandLineOption option(name, QString(), qt.takes_value ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
        lines += QStringLiteral("  -") + name + (qt.takes_value ? QStringLiteral(" <value>\n") : QStringLiteral("\n"));
    }
    return lines;
}

void add_files_argument(QCommandLineParser& parser) {
    // This only shapes the help text: the parser checks neither the number of files nor whether
    // they exist.
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A settings profile (a name ending in .KVF) to load, as Load Settings does, or an add-on to "
                       "install: the install window opens for the add-ons given, their destination the folder of "
                       "the type shown. A Kitvane already running on the same program files takes them over."),
        QStringLiteral("[FILE...]"));
}

void print(std::FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

}  // namespace

void name_application() {
    const AppVersion version = app_version();
    QCoreApplication::setApplicationName(QStringLiteral("kitvane"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.revision));
    QGuiApplication::setDesktopFileName(QStringLiteral("kitvane"));
}

std::optional<int> answer_command_line(int argc, char* argv[]) {
    // A QCoreApplication of its own, gone before the QApplication is made: it needs no display.
    // It gets copies, so the QApplication later sees the command line untouched.
    int count = argc;
    // One more than argc, to copy the null pointer that ends argv. QCoreApplication keeps
    // references to the count and the array, so both are declared before it and outlive it.
    std::vector<char*> arguments(argv, argv + argc + 1);
    const QCoreApplication core(count, arguments.data());

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Keeps a game's add-on files tidy."));
    // Without this, "-platform" would be read as the one-letter options -p, -l, -a and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QString qt_options = accept_qt_options(parser);
    add_files_argument(parser);

    // parse() reports a failure where process() would print and exit by itself. It comes before
    // the help check, so "--help --bogus" ends with status 2.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, QStringLiteral("%1: %2\n\n%3").arg(QCoreApplication::applicationName(), parser.errorText(),
                                                           parser.helpText()));
        return 2;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    // addHelpOption() registers this option as well but returns only the one for --help, so it is
    // looked up by name.
    if (parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText() + qt_options);
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                    QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

QStringList files_on_command_line() {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    accept_qt_options(parser);
    add_files_argument(parser);
    if (!parser.parse(QCoreApplication::arguments()))
        return {};
    QStringList files;
    const QDir here = QDir::current();
    for (const QString& file : parser.positionalArguments()) {
        // An empty argument would resolve to the current folder itself. Otherwise, started in
        // /home/u/x, "../a.KVF" becomes /home/u/a.KVF.
        if (!file.isEmpty())
            files.push_back(QDir::cleanPath(here.absoluteFilePath(file)));
    }
    return files;
}

}  // namespace kitvane
