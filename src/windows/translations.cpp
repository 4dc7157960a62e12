#include "windows/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kitvane {

namespace {

// Loads the first of the locale's languages that `prefix` has a file for in `folder`.
void install(QCoreApplication& app, const QLocale& locale, const QString& prefix, const QString& folder) {
    auto* translator = new QTranslator(&app);
    if (translator->load(locale, prefix, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace

void use_system_language(QCoreApplication& app) {
    const QLocale locale = QLocale::system();
    // The program's own texts are built into it (translations/).
    install(app, locale, QStringLiteral("kitvane"), QStringLiteral(":/i18n"));
    // Yes, No, Cancel and the file dialogs, from Debian's Qt translations where they are installed.
    install(app, locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace kitvane
