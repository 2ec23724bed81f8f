#include "app/command_line.h"

namespace pelko {

CommandLine parseCommandLine(const QStringList &args)
{
    CommandLine c;
    const QString option = QStringLiteral("--text");
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        QString value;
        if (a == option) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                c.error = QStringLiteral("--text の後に、練習するテキストのファイル名を書いてください。");
                return c;
            }
            value = args[++i];
        } else if (a.startsWith(option + QLatin1Char('='))) {
            value = a.mid(option.size() + 1);
            if (value.isEmpty()) {
                c.error = QStringLiteral("--text= の後に、練習するテキストのファイル名を書いてください。");
                return c;
            }
        } else {
            continue;
        }
        if (!c.textFile.isEmpty()) {
            c.error = QStringLiteral("--text は一度だけ指定できます。");
            return c;
        }
        c.textFile = value;
    }
    return c;
}

} // namespace pelko
