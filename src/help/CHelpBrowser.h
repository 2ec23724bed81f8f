#pragma once
// The help window: the manual (or the welcome) in a text browser. One per window
// that asks for it, a child of that window, so it can be read beside a modal
// dialog too (the score sheet).
#include <QDialog>

class QTextBrowser;
class QUrl;

class CHelpBrowser : public QDialog
{
    Q_OBJECT
public:
    explicit CHelpBrowser(QWidget *parent);

    // Shows the manual at `topic` in the help window of `from`'s window, made on
    // first use, and brings it to the front.
    static CHelpBrowser *showManual(QWidget *from, const QString &topic = QString());
    // Shows the welcome (はじめに) the same way.
    static CHelpBrowser *showWelcome(QWidget *from);
    // F1 in `window` opens the manual at `topic`.
    static void addHelpKey(QWidget *window, const char *topic);

    void openManual(const QString &topic);
    void openWelcome();
    QTextBrowser *browser() const { return m_Browser; }

private:
    static CHelpBrowser *forWindow(QWidget *from);
    void present();

    QTextBrowser *m_Browser = nullptr;
};
