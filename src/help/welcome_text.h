#pragma once
// The welcome a new user reads: in the empty view before the first drill, and
// again from the help menu (はじめに). Text in the program's voice, translated.
#include <QString>
#include <QStringList>

namespace pelko {

// The heading of the welcome ("はじめに").
QString welcomeTitle();

// "スペースキーで開始します": the welcome's last line and the empty view's grey hint.
QString startHintText();

// The welcome's paragraphs, in reading order: what a drill is, the home
// position, which practice suits which input, and how to start. The last one
// is the start hint ("スペースキーで開始します").
QStringList welcomeParagraphs();

// The paragraphs joined by blank lines, for a plain-text label or a painter.
QString welcomeText();

// The same text as a small HTML fragment (a heading and paragraphs), for the help viewer.
QString welcomeHtml();

} // namespace pelko
