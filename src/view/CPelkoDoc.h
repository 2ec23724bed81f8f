#pragma once
// The document holds nothing but the title the frame shows.
#include <QObject>
#include <QString>

class CPelkoDoc : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void SetTitle(const QString &title)
    {
        if (title == m_Title)
            return;
        m_Title = title;
        emit titleChanged(title);
    }
    QString GetTitle() const { return m_Title; }

signals:
    void titleChanged(const QString &title);

private:
    QString m_Title;
};
