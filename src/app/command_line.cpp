/*
 * Reads the arguments twice, for two moments of the start. Before any application object exists,
 * checkStartOptions walks them and settles on one action, so that a help text or a refusal needs
 * no window; it judges option names and skips their values. Once Qt is up, parseCommandLine goes
 * through the arguments again for the text file alone and returns a missing or repeated value as
 * an error string. Neither prints anything: the texts go back to the caller.
 */
#include "app/command_line.h"

#include <QCoreApplication>
#include <array>

namespace pelko {

namespace {

// The program's options that take a value.
constexpr std::array kValueOptions{"--text", "--export-history", "--import-history", "--user"};

// Qt's own options (QGuiApplication, QApplication, the X11 platform), written with one
// dash or two; `value` says whether the next argument belongs to it.
struct QtOption
{
    const char *name;
    bool value;
};
// Names are stored without dashes, to match what isOption leaves after stripping them. A wrong
// `value` here shifts the scan: the option's argument would be judged as an option itself, or a
// real option swallowed as a value.
constexpr std::array kQtOptions{
    QtOption{"platform", true}, QtOption{"platformpluginpath", true}, QtOption{"platformtheme", true},
    QtOption{"plugin", true}, QtOption{"qwindowgeometry", true}, QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true}, QtOption{"session", true}, QtOption{"display", true},
    QtOption{"geometry", true}, QtOption{"style", true}, QtOption{"stylesheet", true},
    QtOption{"name", true}, QtOption{"title", true}, QtOption{"visual", true},
    QtOption{"reverse", false}, QtOption{"widgetcount", false}, QtOption{"nograb", false},
    QtOption{"dograb", false}, QtOption{"sync", false}, QtOption{"testability", false},
    QtOption{"qmljsdebugger", false}};

// Whether `name` (the option without its "=value") is one; *value: it takes a value.
bool isOption(const QString &name, bool *value)
{
    for (const char *o : kValueOptions) {
        if (name == QLatin1String(o))
            return *value = true;
    }
    // One or two dashes are taken off, so -style and --style both become style. The program's own
    // options were compared above with their dashes, so -text does not pass as --text.
    const QString bare = name.startsWith(QLatin1String("--")) ? name.mid(2) : name.mid(1);
    for (const QtOption &o : kQtOptions) {
        if (bare == QLatin1String(o.name)) {
            *value = o.value;
            return true;
        }
    }
    return false;
}

} // namespace

StartRequest checkStartOptions(const QStringList &args)
{
    StartRequest r;
    bool help = false, version = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.size() < 2 || !a.startsWith(QLatin1Char('-')))
            continue; // not an option ("-" included)
        if (a == QLatin1String("--"))
            break;
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            help = true;
            continue;
        }
        if (a == QLatin1String("--version")) {
            version = true;
            continue;
        }
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        bool value = false;
        // Only the part before '=' is looked up: --text=a.txt is judged as --text. --help=1 is
        // refused, because the exact comparisons above did not match it and --help is in neither
        // table.
        if (!isOption(eq > 0 ? a.left(eq) : a, &value)) {
            r.action = StartAction::Refuse;
            r.option = eq > 0 ? a.left(eq) : a;
            return r;
        }
        // In "--user --help" the second word is the user's name, not a request for help. A value
        // missing at the end only carries i past the last argument, which ends the loop.
        if (value && eq < 0)
            ++i; // its value, whatever it looks like
    }
    // Reached only when nothing was refused, since a refusal returns at once, even after a --help.
    r.action = help ? StartAction::Help : version ? StartAction::Version : StartAction::Run;
    return r;
}

QString usageText()
{
    return QCoreApplication::translate(
        "CommandLine",
        "使い方: pelko [オプション]\n"
        "日本語キーボードのタイピング練習です。オプションなしで練習の画面を開きます。\n"
        "\n"
        "  --text ファイル            自分のテキスト（UTF-8。かなの行、または「漢字<TAB>かんじ」の行）を\n"
        "                             ローマ字タイプで練習します\n"
        "  --export-history ファイル  練習の履歴を書き出して終了します（名前は .csv か .json で終わること）\n"
        "  --import-history ファイル  書き出した .json の履歴を取り込んで終了します\n"
        "  --user 名前                書き出し・取り込みをするユーザー（省略時はプロファイルのユーザー）\n"
        "  --version                  版を表示して終了します\n"
        "  --help                     この説明を表示して終了します\n"
        "\n"
        "Qt のオプション（-style、-platform など）もそのまま使えます。\n");
}

QString versionText()
{
    return QStringLiteral("pelko %1\n").arg(QStringLiteral(PELKO_VERSION));
}

QString refusalText(const QString &option)
{
    return QCoreApplication::translate("CommandLine", "pelko: %1 というオプションはありません（pelko --help で一覧を表示します）\n")
        .arg(option);
}

CommandLine parseCommandLine(const QStringList &args)
{
    CommandLine c;
    const QString option = QStringLiteral("--text");
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        QString value;
        if (a == option) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) {
                c.error = QCoreApplication::translate("CommandLine", "--text の後に、練習するテキストのファイル名を書いてください。");
                return c;
            }
            value = args[++i];
        } else if (a.startsWith(option + QLatin1Char('='))) {
            value = a.mid(option.size() + 1);
            if (value.isEmpty()) {
                c.error = QCoreApplication::translate("CommandLine", "--text= の後に、練習するテキストのファイル名を書いてください。");
                return c;
            }
        } else {
            continue;
        }
        // Empty values are refused above, so a filled textFile means an earlier --text.
        if (!c.textFile.isEmpty()) {
            c.error = QCoreApplication::translate("CommandLine", "--text は一度だけ指定できます。");
            return c;
        }
        c.textFile = value;
    }
    return c;
}

} // namespace pelko
