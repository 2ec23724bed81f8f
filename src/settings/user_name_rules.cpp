/*
 * Decides whether a typed name can serve as a folder name and words the message when it cannot.
 * checkUserName runs its checks in a fixed order and reports the first that fails, so "a: " is
 * Refused for its colon, not Unsafe for its blank.
 */
#include "settings/user_name_rules.h"

#include <QCoreApplication>

namespace pelko {

QString refusedNameChars() { return QStringLiteral("\\/:,;*?\"<>|"); }

NameCheck checkUserName(const QString &name)
{
    // Must come first: front() and back() below need at least one character.
    if (name.isEmpty())
        return NameCheck::Empty;
    // Characters, not Shift-JIS bytes: ソ or 表 carry 0x5C only as a trail byte.
    const QString refused = refusedNameChars();
    for (const QChar c : name) {
        if (refused.contains(c))
            return NameCheck::Refused;
    }
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return NameCheck::Unsafe;
    if (name.front().isSpace() || name.back().isSpace())
        return NameCheck::Unsafe;
    // Catches invisible characters such as the zero-width space U+200B. The line and paragraph
    // separators have categories of their own and are compared directly.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return NameCheck::Unsafe;
    }
    if (systemRefusesName(name))
        return NameCheck::Unsafe;
    return NameCheck::Ok;
}

bool windowsRefusesName(const QString &name)
{
    // Windows drops a trailing dot, so "abc." would end up as the folder "abc".
    if (name.endsWith(QLatin1Char('.')))
        return true;
    // The device names stand for the device with any extension after them.
    QString stem = name.section(QLatin1Char('.'), 0, 0);
    // Blanks before the extension do not count either: "con .log" gives "con", then "CON".
    while (stem.endsWith(QLatin1Char(' ')))
        stem.chop(1);
    stem = stem.toUpper();
    static const QLatin1String devices[] = {QLatin1String("CON"), QLatin1String("PRN"), QLatin1String("AUX"),
                                            QLatin1String("NUL"), QLatin1String("CONIN$"),
                                            QLatin1String("CONOUT$")};
    for (const QLatin1String d : devices) {
        if (stem == d)
            return true;
    }
    // COM1 and LPT9 are refused; COM0 and the five-character COM10 pass.
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
    return false;
}

QString nameCheckMessage(NameCheck c)
{
    switch (c) {
    case NameCheck::Ok: return QString();
    case NameCheck::Empty: return QCoreApplication::translate("user_name_rules", "何か文字を入力して下さい！");
    case NameCheck::Refused: return refusedNameChars() + QCoreApplication::translate("user_name_rules", " は、使えません！");
    case NameCheck::Unsafe:
        return QCoreApplication::translate("user_name_rules", "この名前はフォルダ名に使えません！\n"
                              "「.」「..」、前後の空白、制御文字は使えません。");
    }
    return QString();
}

} // namespace pelko
