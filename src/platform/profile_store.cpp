/*
 * Keeps integers as section/key entries of one shared QSettings, and each companion window's
 * position as a left and top pair built on them. Loading gives 0 for a missing coordinate, so
 * hasCompanionPos() is needed to tell a stored 0 from none.
 */
#include "platform/profile_store.h"

namespace pelko::profile {

namespace {

const QString kKeyBoard = QStringLiteral("ウィンドウ位置(キーボード)");
const QString kSetDlg = QStringLiteral("ウィンドウ位置(セットダイアログ)");

} // namespace

QSettings &store()
{
    // storeFormat() runs before the constructor, so a settings path it sets is already in force
    // here.
    static QSettings s(storeFormat(), QSettings::UserScope, QStringLiteral("Rindel"), QStringLiteral("Pelko"));
    return s;
}

int readInt(const QString &section, const QString &key, int def)
{
    const QVariant v = store().value(section + QLatin1Char('/') + key);
    if (!v.isValid())
        return def;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : def;
}

void writeInt(const QString &section, const QString &key, int v)
{
    store().setValue(section + QLatin1Char('/') + key, v);
}

QPoint loadCompanionPos(Companion which, int sw, int sh)
{
    const QString &sec = which == Companion::KeyBoard ? kKeyBoard : kSetDlg;
    int left = readInt(sec, QStringLiteral("left"), 0);
    int top = readInt(sec, QStringLiteral("top"), 0);
    // An out-of-range coordinate becomes 0, not the nearest edge, and the other is kept: on 1920 x
    // 1080, (2000, 300) loads as (0, 300).
    if (left < 0 || left > sw)
        left = 0;
    if (top < 0 || top > sh)
        top = 0;
    return QPoint(left, top);
}

bool hasCompanionPos(Companion which)
{
    const QString &sec = which == Companion::KeyBoard ? kKeyBoard : kSetDlg;
    return store().contains(sec + QStringLiteral("/left")) && store().contains(sec + QStringLiteral("/top"));
}

void saveCompanionPos(Companion which, const QPoint &p)
{
    const QString &sec = which == Companion::KeyBoard ? kKeyBoard : kSetDlg;
    writeInt(sec, QStringLiteral("left"), p.x());
    writeInt(sec, QStringLiteral("top"), p.y());
    store().sync();
}

} // namespace pelko::profile
