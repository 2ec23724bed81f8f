#pragma once
// The profile store of the run (QSettings "Rindel"/"Pelko") and the window
// positions of the companions kept in it. The settings facade (settings/profile.h)
// reads and writes everything else through the same store.
#include <QPoint>
#include <QSettings>
#include <QString>

namespace pelko {

enum class Companion { KeyBoard, SetDlg };

namespace profile {

// The one QSettings of the run, created on first use so that tests can set
// XDG_CONFIG_HOME or the test mode first.
QSettings &store();
// The store's format (a file on every platform); QSettings(storeFormat(), UserScope,
// "Rindel", "Pelko") reads the same profile afresh.
QSettings::Format storeFormat();

// An integer value of a section, or `def` when it is absent or not a number.
int readInt(const QString &section, const QString &key, int def);
void writeInt(const QString &section, const QString &key, int v);

// Companion window position, clamped to the screen (a coordinate equal to the size stays).
QPoint loadCompanionPos(Companion which, int screenW, int screenH);
// False while the profile holds no position of the companion yet (a stored 0 counts).
bool hasCompanionPos(Companion which);
void saveCompanionPos(Companion which, const QPoint &topLeft);

} // namespace profile
} // namespace pelko
