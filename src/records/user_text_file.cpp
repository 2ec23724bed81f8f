/*
 * Reads a user's text into kana for the drill, or explains why it cannot. The path goes through
 * openFileForReading, a bounded read and parseUserText; a failure at any step returns early with
 * error set and kana still empty.
 */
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
    const auto tooLarge = [](qint64 size) {
        // Rounds the size up to whole MB, so a file one byte over 64 MB shows as 65 and not as the
        // permitted 64.
        return tr("%1 MB あり、テキストとして読める大きさ（%2 MB まで）を超えています。")
            .arg((size + (1 << 20) - 1) >> 20)
            .arg(kMaxUserTextBytes >> 20);
    };
    const auto cannotOpen = [&](const QString &why) {
        out.error = tr("テキストを開けません。\n%1\n%2").arg(path, why);
        return out;
    };
    QFile f;
    const FileBytes opened = openFileForReading(path, kMaxUserTextBytes, &f, tooLarge);
    if (opened.state == FileState::Absent)
        return cannotOpen(tr("ファイルがありません。"));
    // The opener's text for NotRegular is fixed English, so a translated one replaces it;
    // otherwise its error already holds the reason or the tooLarge text.
    if (opened.state == FileState::Failed)
        return cannotOpen(opened.problem == FileProblem::NotRegular ? tr("普通のファイルではありません。") : opened.error);
    const QByteArray bytes = f.read(kMaxUserTextBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        out.error = tr("テキストを読めません。\n%1\n%2").arg(path, f.errorString());
        return out;
    }
    // Grown past the bound since it was opened.
    if (bytes.size() > kMaxUserTextBytes)
        return cannotOpen(tooLarge(bytes.size()));
    const romaji::UserText t = romaji::parseUserText(bytes);
    // A text that parses without error but yields no kana is refused too.
    if (!t.error.isEmpty() || t.kana.isEmpty()) {
        out.error = tr("このテキストは練習に使えません。\n%1\n%2").arg(path, t.error);
        return out;
    }
    out.kana = t.kana;
    out.skippedLines = t.skippedLines;
    return out;
}

} // namespace pelko::records
