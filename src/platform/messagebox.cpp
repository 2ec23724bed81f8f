#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QStyle>
#include <memory>

namespace pelko {

namespace {
MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}
// The box's standard icon, rendered once per kind, style and pixel ratio (as
// QMessageBox::setIcon renders it): the style looks the icon up and scales it
// for every box otherwise.
QPixmap boxIcon(bool question, QMessageBox &box)
{
    static QHash<QString, QPixmap> cache;
    QStyle *style = box.style();
    const qreal dpr = box.devicePixelRatio();
    const QString key = QStringLiteral("%1/%2/%3").arg(question).arg(dpr).arg(style->name());
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        const QIcon icon = style->standardIcon(question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxWarning,
                                               nullptr, &box);
        it = cache.insert(key, icon.pixmap(QSize(size, size), dpr));
    }
    return *it;
}

// The box of a parent widget, kept hidden between messages: a new box costs a
// native window, its style and its layout every time. A box already on screen
// (a message shown from within another) gets a fresh box beside it.
QMessageBox *reusableBox(QWidget *parent, std::unique_ptr<QMessageBox> &fresh)
{
    static const QString kName = QStringLiteral("pelko-message-box");
    QMessageBox *box = parent ? parent->findChild<QMessageBox *>(kName, Qt::FindDirectChildrenOnly) : nullptr;
    if (box && !box->isVisible())
        return box;
    if (parent && !box) {
        box = new QMessageBox(parent);
        box->setObjectName(kName);
        return box;
    }
    fresh = std::make_unique<QMessageBox>(parent);
    return fresh.get();
}

} // namespace

QString appCaption() { return QCoreApplication::translate("MessageBox", "”指走り！”"); }
QString recordCaption() { return QCoreApplication::translate("MessageBox", "指走り！"); }

MsgAnswer showMessage(QWidget *parent, const QString &text, const QString &caption, MsgButtons buttons,
                      MsgAnswer defaultAnswer)
{
    ShownMessage m{text, caption, buttons, defaultAnswer};
    if (handler())
        return handler()(m);
    std::unique_ptr<QMessageBox> fresh;
    QMessageBox &box = *reusableBox(parent, fresh);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIconPixmap(boxIcon(buttons == MsgButtons::OkCancel, box));
    const QMessageBox::StandardButtons wanted =
        buttons == MsgButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    if (box.standardButtons() != wanted)
        box.setStandardButtons(wanted);
    if (buttons == MsgButtons::OkCancel) {
        box.setDefaultButton(defaultAnswer == MsgAnswer::Cancel ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
}

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

MessageRecorder::MessageRecorder()
{
    setMessageHandler([this](const ShownMessage &m) {
        messages.append(m);
        if (onShown)
            onShown(m);
        if (m.buttons == MsgButtons::Ok || m_Answers.isEmpty())
            return MsgAnswer::Ok;
        return m_Answers.takeFirst();
    });
}

MessageRecorder::~MessageRecorder() { setMessageHandler({}); }

QStringList MessageRecorder::texts() const
{
    QStringList l;
    for (const auto &m : messages)
        l << m.text;
    return l;
}

} // namespace pelko
