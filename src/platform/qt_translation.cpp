/*
 * Picks a translation file by the locale's language and installs the first copy that loads from an
 * ordered list of folders. The caller's folders count only for English; qtbase_ja is looked up in
 * Qt's own folder.
 */
#include "platform/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pelko {

namespace {

bool installFile(QCoreApplication &app, const QString &name, const QStringList &folders)
{
    // Owned by the application, because installTranslator() keeps only the pointer and the
    // translator must outlive this call.
    auto *t = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (t->load(name, folder))
            return QCoreApplication::installTranslator(t);
    }
    delete t;
    return false;
}

} // namespace

bool wantsEnglish(const QLocale &locale)
{
    return locale.language() == QLocale::English;
}

QStringList translationFolders()
{
    const QDir dir(QCoreApplication::applicationDirPath());
    return {dir.filePath(QStringLiteral("translations")),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/pelko/translations")))};
}

bool installTranslations(QCoreApplication &app, const QLocale &locale, const QStringList &folders)
{
    if (wantsEnglish(locale))
        return installFile(app, QStringLiteral("pelko_en"), folders);
    return installQtJapanese(app);
}

bool installQtJapanese(QCoreApplication &app)
{
    return installFile(app, QStringLiteral("qtbase_ja"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
}

} // namespace pelko
