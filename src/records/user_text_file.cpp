#include "records/user_text_file.h"

#include "drill/romaji_content.h"
#include "records/record_files.h"

#include <QCoreApplication>
#include <QFile>

namespace pelko::records {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("pelko::records", text); // the context lupdate gives these tr() calls
}

} // namespace

UserTextFile readUserTextFile(const QString &path)
{
    UserTextFile out;
    QFile f;
    const FileBytes opened = openFileForReading(path, kMaxUserTextBytes, &f, [](qint64 size) {
        return tr("%1 MB あり、テキストとして読める大きさ（%2 MB まで）を超えています。")
            .arg((size + (1 << 20) - 1) >> 20)
            .arg(kMaxUserTextBytes >> 20);
    });
    if (opened.state == FileState::Absent) {
        out.error = tr("テキストを開けません。\n%1\n%2").arg(path, tr("ファイルがありません。"));
        return out;
    }
    if (opened.state == FileState::Failed) {
        const QString why = opened.problem == FileProblem::NotRegular ? tr("普通のファイルではありません。") : opened.error;
        out.error = tr("テキストを開けません。\n%1\n%2").arg(path, why);
        return out;
    }
    const QByteArray bytes = f.read(kMaxUserTextBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        out.error = tr("テキストを読めません。\n%1\n%2").arg(path, f.errorString());
        return out;
    }
    if (bytes.size() > kMaxUserTextBytes) {
        out.error = tr("テキストを開けません。\n%1\n%2").arg(path, opened.error);
        return out;
    }
    const romaji::UserText t = romaji::parseUserText(bytes);
    if (!t.error.isEmpty() || t.kana.isEmpty()) {
        out.error = tr("このテキストは練習に使えません。\n%1\n%2").arg(path, t.error);
        return out;
    }
    out.kana = t.kana;
    out.skippedLines = t.skippedLines;
    return out;
}

} // namespace pelko::records
