#include "help/help_topics.h"

#include <QCoreApplication>

namespace pelko::help {

QString manualLanguage()
{
    // The translation names its own language, so the manual always matches the menus.
    return QCoreApplication::translate("HelpTopics", "ja", "language code of the manual page: ja or en");
}

QUrl manualUrl(const QString &topic)
{
    QUrl url(QStringLiteral("qrc:/help/%1/manual.html").arg(manualLanguage()));
    if (!topic.isEmpty())
        url.setFragment(topic);
    return url;
}

} // namespace pelko::help
