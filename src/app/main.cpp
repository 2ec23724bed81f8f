#include "app/CPelkoApp.h"
#include "app/history_cli.h"
#include "platform/fonts.h"
#include "platform/qt_translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <clocale>

// The names that place the profile and the data root.
static void setNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Rindel"));
    QCoreApplication::setApplicationName(QStringLiteral("Pelko"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELKO_VERSION));
}

int main(int argc, char *argv[])
{
    // The history commands run without a window.
    if (pelko::hasHistoryCommand(argc, argv)) {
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
    pelko::installQtJapanese(app);

    CPelkoApp theApp;
    theApp.SetCommandLine(pelko::parseCommandLine(QCoreApplication::arguments()));
    if (!theApp.InitInstance())
        return theApp.ExitCode();
    return app.exec();
}
