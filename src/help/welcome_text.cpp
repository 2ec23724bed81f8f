/*
 * Supplies the welcome in plain text and in HTML, both built from one list of translated
 * paragraphs, so a change to that list reaches both. The strings are looked up at each call and so
 * follow the translator installed at that moment.
 */
#include "help/welcome_text.h"

#include <QCoreApplication>

namespace pelko {

QString welcomeTitle()
{
    return QCoreApplication::translate("WelcomeText", "はじめに");
}

QString startHintText()
{
    return QCoreApplication::translate("WelcomeText", "スペースキーで開始します");
}

QStringList welcomeParagraphs()
{
    return {
        QCoreApplication::translate(
            "WelcomeText",
            "ようこそ。１回の練習では、画面に並んだ100文字を時間内にできるだけ速く正確に打ちます。"
            "正しく打った数、打ち間違えた数と１秒あたりの正打数が記録されます。"),
        QCoreApplication::translate(
            "WelcomeText",
            "まず指をホームポジションに置きましょう。左手の人差し指をＦに、右手の人差し指をＪに置きます。"
            "この二つのキーには小さな突起があるので、キーボードを見なくても指で探せます。"
            "残りの指は隣のキーに順に並べ、親指はスペースキーの上に軽く置きます。"),
        QCoreApplication::translate(
            "WelcomeText",
            "ローマ字入力で日本語を打つ方は、コースかローマ字タイプで練習しましょう。"
            "かな入力の方は、かなタイプが向いています。練習の種類は「設定」の「タイプ」で選べます。"),
        startHintText(),
    };
}

QString welcomeText()
{
    return welcomeParagraphs().join(QStringLiteral("\n\n"));
}

QString welcomeHtml()
{
    // Escaped, as the paragraphs are, because a translation may hold < or &, which would otherwise
    // be read as markup.
    QString html = QStringLiteral("<h2>%1</h2>").arg(welcomeTitle().toHtmlEscaped());
    for (const QString &p : welcomeParagraphs())
        html += QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped());
    return html;
}

} // namespace pelko
