#include "platform/messagebox.h"

#include <QMessageBox>

namespace pelko {

namespace {
MessageHandler &handler()
{
    static MessageHandler h;
    return h;
}
} // namespace

QString appCaption() { return QStringLiteral("”指走り！”"); }
QString recordCaption() { return QStringLiteral("指走り！"); }

MsgAnswer showMessage(QWidget *parent, const QString &text, const QString &caption, MsgButtons buttons,
                      MsgAnswer defaultAnswer)
{
    ShownMessage m{text, caption, buttons, defaultAnswer};
    if (handler())
        return handler()(m);
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(buttons == MsgButtons::OkCancel ? QMessageBox::Question : QMessageBox::Warning);
    if (buttons == MsgButtons::OkCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(defaultAnswer == MsgAnswer::Cancel ? QMessageBox::Cancel : QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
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
