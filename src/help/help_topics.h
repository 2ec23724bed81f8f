#pragma once
// The manual: one HTML page per language, shipped as a resource, with an anchor
// per topic. Windows open it at their own topic.
#include <QString>
#include <QUrl>

namespace pelko::help {

// Anchors of the manual page.
inline constexpr char kTopicContents[] = "contents";
inline constexpr char kTopicScoreSheet[] = "scoresheet";
inline constexpr char kTopicStatistics[] = "statistics";

// "ja", or the language of the translation in use ("en").
QString manualLanguage();

// The manual page in that language, at `topic` (its top when empty).
QUrl manualUrl(const QString &topic = QString());

} // namespace pelko::help
