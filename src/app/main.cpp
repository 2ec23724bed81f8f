#include "app/CPelkoApp.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QIcon>
#include <clocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Numbers in the record files are written and read in the "C" locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setOrganizationName(QStringLiteral("Rindel"));
    QApplication::setApplicationName(QStringLiteral("Pelko"));
    QApplication::setApplicationVersion(QStringLiteral(PELKO_VERSION));
    // The program icon in every size drawn for it; the desktop file name ties the
    // window to the installed desktop entry (and its icon) on Wayland.
    QIcon icon(QStringLiteral(":/icons/pelko.png"));
    for (int size : {16, 48, 64, 256})
        icon.addFile(QStringLiteral(":/icons/pelko-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.rindel.pelko"));
    pelko::registerFontSubstitutions();

    CPelkoApp theApp;
    theApp.SetCommandLine(pelko::parseCommandLine(QCoreApplication::arguments()));
    if (!theApp.InitInstance())
        return 1;
    return app.exec();
}
