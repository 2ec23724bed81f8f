#pragma once
// Every message box of the program goes through showMessage(). Tests install a
// recorder that notes each box and answers it, so no test blocks on a box.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace pelko {

enum class MsgButtons { Ok, OkCancel };
enum class MsgAnswer { Ok, Cancel };

// The caption of every box but the new-record one: "”指走り！”".
QString appCaption();
// The caption of the new-record box: "指走り！".
QString recordCaption();

struct ShownMessage
{
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::Ok;
    // The button Enter presses; Escape always answers Cancel when there is one.
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

MsgAnswer showMessage(QWidget *parent, const QString &text, const QString &caption = appCaption(),
                      MsgButtons buttons = MsgButtons::Ok, MsgAnswer defaultAnswer = MsgAnswer::Ok);

using MessageHandler = std::function<MsgAnswer(const ShownMessage &)>;
// Replaces the real box; an empty handler restores it.
void setMessageHandler(MessageHandler handler);

// Test helper: while alive, records every box and answers from a queue (Ok when empty).
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    void queueAnswer(MsgAnswer a) { m_Answers.append(a); }
    // Called after a box is recorded, before it is answered (e.g. to inspect state).
    std::function<void(const ShownMessage &)> onShown;

    QList<ShownMessage> messages;
    QStringList texts() const;
    void clear() { messages.clear(); }

private:
    QList<MsgAnswer> m_Answers;
};

} // namespace pelko
