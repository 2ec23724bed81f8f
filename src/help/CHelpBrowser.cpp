/*
 * Keeps one help window per top-level window and shows either the manual page or the welcome text
 * in it. The static show functions, and the F1 shortcut through showManual, find or make the
 * window with forWindow, load the content and then bring it to the front. Manual and welcome share
 * one text browser, so each replaces the other in the same view.
 */
#include "help/CHelpBrowser.h"

#include "help/help_topics.h"
#include "help/welcome_text.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace pelko;

CHelpBrowser::CHelpBrowser(QWidget *parent) : QDialog(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CHelpBrowser"));
    setWindowTitle(tr("マニュアル"));
    m_Browser = new QTextBrowser(this);
    m_Browser->setOpenExternalLinks(true);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *contents = buttons->addButton(tr("目次"), QDialogButtonBox::ActionRole);
    QPushButton *back = buttons->addButton(tr("戻る"), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    // Stays off until the browser reports through backwardAvailable that there is a page to return
    // to.
    back->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { openManual(QString::fromLatin1(help::kTopicContents)); });
    connect(back, &QPushButton::clicked, m_Browser, &QTextBrowser::backward);
    connect(m_Browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Browser);
    layout->addWidget(buttons);
    resize(640, 560);
}

// Looks only among the direct children of the top-level window around `from`, so a repeated
// request reuses the open one. With no owner there is nothing to search and each call makes a new
// window.
CHelpBrowser *CHelpBrowser::forWindow(QWidget *from)
{
    QWidget *owner = from ? from->window() : nullptr;
    if (owner) {
        if (auto *b = owner->findChild<CHelpBrowser *>(QString(), Qt::FindDirectChildrenOnly))
            return b;
    }
    auto *b = new CHelpBrowser(owner);
    // Closing deletes the window: the returned pointer ends with it, and the next request builds
    // another with an empty back history.
    b->setAttribute(Qt::WA_DeleteOnClose);
    return b;
}

void CHelpBrowser::present()
{
    show();
    raise();
    activateWindow();
}

CHelpBrowser *CHelpBrowser::showManual(QWidget *from, const QString &topic)
{
    CHelpBrowser *b = forWindow(from);
    b->openManual(topic);
    b->present();
    return b;
}

CHelpBrowser *CHelpBrowser::showWelcome(QWidget *from)
{
    CHelpBrowser *b = forWindow(from);
    b->openWelcome();
    b->present();
    return b;
}

void CHelpBrowser::addHelpKey(QWidget *window, const char *topic)
{
    // Copied into a QString that the lambda holds by value, so the shortcut does not depend on the
    // caller's pointer.
    const QString t = QString::fromLatin1(topic);
    auto *key = new QShortcut(QKeySequence::HelpContents, window);
    connect(key, &QShortcut::activated, window, [window, t] { showManual(window, t); });
}

void CHelpBrowser::openManual(const QString &topic)
{
    // Set again on each call, because the same window may have carried the welcome's title.
    setWindowTitle(tr("マニュアル"));
    m_Browser->setSource(help::manualUrl(topic));
}

void CHelpBrowser::openWelcome()
{
    setWindowTitle(welcomeTitle());
    m_Browser->setHtml(welcomeHtml());
}
