#pragma once
// Reading a user's own text by the record files' rules: a regular file only (or
// the one a link points at), opened without ever waiting (a FIFO is refused, not
// waited on), and at most kMaxUserTextBytes, so neither a pipe nor a device such
// as /dev/zero can hold the program. Safe to call off the window's thread.
#include <QString>

namespace pelko::records {

// A text of 64 MiB is some thirty million kana, years of drills.
constexpr qint64 kMaxUserTextBytes = qint64(64) << 20;

struct UserTextFile
{
    QString kana;  // the drill's kana, empty when refused
    QString error; // the message for the user (empty when read)
    int skippedLines = 0; // lines of kanji without a reading, left out
};

// The text at `path` as the romaji drill takes it.
UserTextFile readUserTextFile(const QString &path);

} // namespace pelko::records
