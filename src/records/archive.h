#pragma once
// Reader and writer of the record files' binary encoding: little-endian int32,
// length-prefixed byte strings and counted string lists.
//
// String prefix: a length below 255 is one byte; up to 65533 it is 0xFF and a
// uint16; from 65534 on it is 0xFF, 0xFFFF and a uint32. The prefix 0xFF 0xFFFE
// marks a UTF-16LE string whose length (in UTF-16 units) follows in the same
// form; the reader accepts it and hands back its text in Shift-JIS, the writer
// never produces it. List count: a uint16, or 0xFFFF and a uint32.
//
// The reader never reads past its data: every length and count is checked
// against what remains before anything is allocated. The first failure is kept
// (ok() turns false, errorString() says where) and every later read fails too.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace pelko::archive {

class Reader
{
public:
    explicit Reader(QByteArrayView data) : m_Data(data) {}

    bool readInt32(qint32 &value);
    bool readString(QByteArray &text);
    bool readStringList(QList<QByteArray> &list);
    // Step over a string or list; *shortest tells whether every prefix and count
    // in it had the form the writer uses (so its bytes are what writing it gives).
    bool skipString(bool *shortest = nullptr);
    bool skipStringList(bool *shortest = nullptr);
    // Steps over a string list, decoding only the string `back` places from its
    // end (1: the last one); *present is false when the list is shorter.
    bool readListItemFromEnd(quint32 back, QByteArray &text, bool &present);

    bool ok() const { return m_Error.isEmpty(); }
    const QString &errorString() const { return m_Error; }
    qsizetype pos() const { return m_Pos; }
    qsizetype remaining() const { return m_Data.size() - m_Pos; }

    // Marks the data as damaged (for checks made by the caller, e.g. a bad N).
    bool fail(const QString &what);

private:
    bool readU8(quint8 &v);
    bool readU16(quint16 &v);
    bool readU32(quint32 &v);
    // Length prefix of a string; `wide` is set for the UTF-16 form, `shortest`
    // when the prefix is the one the writer would use.
    bool readLength(quint64 &length, bool &wide, bool &shortest);
    bool readCount(quint32 &count, bool &shortest);
    bool readStringBody(QByteArray *text, bool *shortest);

    QByteArrayView m_Data;
    qsizetype m_Pos = 0;
    QString m_Error;
};

// Appends to a byte array in the same encoding (narrow strings only).
class Writer
{
public:
    explicit Writer(QByteArray &out) : m_Out(out) {}

    void writeInt32(qint32 value);
    void writeString(const QByteArray &text);
    void writeStringList(const QList<QByteArray> &list);

    // Encoded sizes, for reserving.
    static qsizetype stringSize(const QByteArray &text);
    static qsizetype stringListSize(const QList<QByteArray> &list);

private:
    void writeU16(quint16 v);
    void writeU32(quint32 v);

    QByteArray &m_Out;
};

} // namespace pelko::archive
