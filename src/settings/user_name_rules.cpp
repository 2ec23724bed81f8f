#include "settings/user_name_rules.h"

#include <QCoreApplication>

namespace pelko {

QString refusedNameChars() { return QStringLiteral("\\/:,;*?\"<>|"); }

NameCheck checkUserName(const QString &name)
{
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
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return NameCheck::Unsafe;
    }
    return NameCheck::Ok;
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
