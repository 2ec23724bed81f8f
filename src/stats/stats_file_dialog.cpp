/*
 * Sets up one modal QFileDialog for saving or for opening and returns the chosen path, or a null
 * string on cancel.
 */
#include "stats/stats_file_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace pelko::stats {

QString chooseHistoryFile(QWidget *parent, bool forExport)
{
    QFileDialog dlg(parent);
    if (forExport) {
        dlg.setWindowTitle(QCoreApplication::translate("stats", "エクスポート"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setNameFilters({QStringLiteral("CSV (*.csv)"), QStringLiteral("JSON (*.json)")});
        dlg.setDefaultSuffix(QStringLiteral("csv"));
        // The suffix set above fits the first filter only. Without this switch, a name typed bare
        // under the JSON filter would be given .csv.
        QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&dlg](const QString &f) {
            dlg.setDefaultSuffix(f.contains(QStringLiteral("json")) ? QStringLiteral("json")
                                                                     : QStringLiteral("csv"));
        });
    } else {
        dlg.setWindowTitle(QCoreApplication::translate("stats", "インポート"));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setNameFilters({QStringLiteral("JSON (*.json)")});
    }
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    // An accepted dialog gives one path here; value(0) yields an empty string rather than failing
    // on an empty list.
    return dlg.selectedFiles().value(0);
}

} // namespace pelko::stats
