/*
 * Builds the Japanese messages about log and settings files that could not be read or written, and
 * shows them. The two report functions choose a text from an outcome and hand it to showMessage;
 * the text builders take plain values and open no window. A damage text is the reason from
 * refusedLine followed by what became of the file, where an empty asidePath means that it kept its
 * name.
 */
#include "records/record_messages.h"

#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pelko::records {

namespace {

QString refusedLine(const QString &what, const QString &path, FileProblem problem)
{
    const QString shown = QDir::toNativeSeparators(path);
    // With no default case, None and Unreadable leave the switch for the general "damaged"
    // sentence below. The two-argument arg() fills both places in one pass, so a "%1" inside a
    // path is not replaced again.
    switch (problem) {
    case FileProblem::NotRegular:
        return QCoreApplication::translate("record_messages", "%1「%2」は普通のファイルではないため、読み込めませんでした。\n").arg(what, shown);
    case FileProblem::TooLarge:
        return QCoreApplication::translate("record_messages", "%1「%2」は大きすぎて、記録ファイルとして読み込めませんでした。\n").arg(what, shown);
    case FileProblem::None:
    case FileProblem::Unreadable: break;
    }
    return QCoreApplication::translate("record_messages", "%1「%2」は壊れていて読み込めませんでした。\n").arg(what, shown);
}

} // namespace

QString damagedText(const QString &path, const QString &asidePath, bool whileWriting,
                    FileProblem problem)
{
    QString text = refusedLine(QCoreApplication::translate("record_messages", "記録ファイル"), path, problem);
    // whileWriting matters only when the file could not be renamed: the new log was then not
    // written either, and the text has to say so.
    if (!asidePath.isEmpty()) {
        text += QCoreApplication::translate("record_messages", "このファイルは「%1」という名前で同じフォルダに残し、記録は新しく始めます。")
                    .arg(QFileInfo(asidePath).fileName());
    } else if (whileWriting) {
        text += QCoreApplication::translate("record_messages", "別の名前に変えることもできなかったため、このファイルはそのままにしてあり、"
                               "今回の記録は書き込んでいません。");
    } else {
        text += QCoreApplication::translate("record_messages", "別の名前に変えることもできなかったため、このファイルはそのままにしてあります。");
    }
    return text;
}

QString writeFailedText(const QString &path, const QString &reason)
{
    QString text = QCoreApplication::translate("record_messages", "記録ファイル「%1」に書き込めませんでした。\n")
                       .arg(QDir::toNativeSeparators(path));
    // Without a reason the bracketed line is left out, so no empty brackets appear.
    if (!reason.isEmpty())
        text += QCoreApplication::translate("record_messages", "（%1）\n").arg(reason);
    text += QCoreApplication::translate("record_messages", "ファイルは元のままです。今回の成績は、終了するまで成績表に残ります。");
    return text;
}

QString setFileDamagedText(const QString &path, const QString &asidePath, FileProblem problem)
{
    QString text = refusedLine(QCoreApplication::translate("record_messages", "設定ファイル"), path, problem);
    if (!asidePath.isEmpty())
        text += QCoreApplication::translate("record_messages", "このファイルは「%1」という名前で同じフォルダに残し、前回の設定で始めます。")
                    .arg(QFileInfo(asidePath).fileName());
    else
        text += QCoreApplication::translate("record_messages", "別の名前に変えることもできなかったため、このファイルはそのままにしてあります。");
    return text;
}

void reportDamagedAtLoad(QWidget *parent, const LoadOutcome &o)
{
    if (!o.damaged)
        return;
    if (o.type == 0)
        showMessage(parent, setFileDamagedText(o.path, o.asidePath, o.problem));
    else
        showMessage(parent, damagedText(o.path, o.asidePath, false, o.problem));
}

void reportAppend(QWidget *parent, const AppendOutcome &o)
{
    // Both boxes can appear in turn: the old file was damaged and set aside, and then writing the
    // new one failed.
    if (o.oldDamaged) {
        showMessage(parent, damagedText(o.path, o.asidePath, true, o.damageProblem));
        if (o.asidePath.isEmpty())
            return; // that box already said nothing was written
    }
    if (!o.written)
        showMessage(parent, writeFailedText(o.path, o.writeError));
}

} // namespace pelko::records
