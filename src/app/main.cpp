#include "app/CPelkoApp.h"
#include "app/command_line.h"
#include "app/history_cli.h"
#include "platform/fonts.h"
#include "platform/parent_console.h"
#include "platform/qt_translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>

// The names that place the profile and the data root.
static void setNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Rindel"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELKO_VERSION));
}

// --help, --version and a refused option: printed without a display.
static int answerStartRequest(int argc, char *argv[], const pelko::StartRequest &r)
{
    pelko::useParentConsole();
    QCoreApplication core(argc, argv);
    setNames();
    pelko::installTranslations(core, QLocale(), pelko::translationFolders());
    switch (r.action) {
    case pelko::StartAction::Help:
        std::fputs(pelko::usageText().toLocal8Bit().constData(), stdout);
        return 0;
    case pelko::StartAction::Version:
        std::fputs(pelko::versionText().toLocal8Bit().constData(), stdout);
        return 0;
    default:
        std::fputs(pelko::refusalText(r.option).toLocal8Bit().constData(), stderr);
        return 2;
    }
}

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (const pelko::StartRequest r = pelko::checkStartOptions(args); r.action != pelko::StartAction::Run)
        return answerStartRequest(argc, argv, r);
    // The history commands run without a window.
    if (pelko::hasHistoryCommand(argc, argv)) {
        pelko::useParentConsole();
        QCoreApplication core(argc, argv);
        setNames();
        return pelko::runHistoryCommand(QCoreApplication::arguments(), nullptr);
    }
    QApplication app(argc, argv);
    // Numbers in the record files are written and read in the "C" locale.
    std::setlocale(LC_NUMERIC, "C");
    setNames();
    // The desktop file name ties the window to the installed desktop entry (and
    // its icon) on Wayland; the frame sets the program icon after its first paint.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.rindel.pelko"));
    pelko::registerFontSubstitutions();
    pelko::applyUiFont();
    pelko::installTranslations(app, QLocale(), pelko::translationFolders());

    CPelkoApp theApp;
    theApp.SetCommandLine(pelko::parseCommandLine(QCoreApplication::arguments()));
    if (!theApp.InitInstance())
        return theApp.ExitCode();
    return app.exec();
}
