#pragma once
// Closes every modal dialog as soon as it is shown and remembers what was shown,
// so widget tests can run code that opens dialogs with exec().
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <functional>

class ModalWatcher : public QObject
{
public:
    struct Seen
    {
        QString className;
        QString title;
        QStringList lineEdits; // texts of the QLineEdits, in child order
    };

    explicit ModalWatcher(QObject *parent = nullptr) : QObject(parent)
    {
        m_Timer.setInterval(5);
        connect(&m_Timer, &QTimer::timeout, this, [this] { poll(); });
        m_Timer.start();
    }

    // Called with the dialog before it is closed; by default it is accepted.
    std::function<void(QDialog *)> onDialog;
    QList<Seen> seen;

private:
    void poll()
    {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        Seen s{QString::fromLatin1(d->metaObject()->className()), d->windowTitle(), {}};
        for (auto *e : d->findChildren<QLineEdit *>())
            s.lineEdits << e->text();
        seen.append(s);
        if (onDialog)
            onDialog(d);
        if (d->isVisible())
            d->accept();
    }
    QTimer m_Timer;
};
