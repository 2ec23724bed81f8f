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
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/pelko.png")));
    pelko::registerFontSubstitutions();

    CPelkoApp theApp;
    if (!theApp.InitInstance())
        return 1;
    return app.exec();
}
