#pragma once
// Small builders shared by the record tests: hex byte vectors and drill states.
#include "drill/PelkoState.h"
#include "drill/character_drill.h"
#include "drill/drill_rules.h"
#include "records/append_log.h"
#include "records/log_file.h"

#include <QByteArray>
#include <QString>

namespace fixtures {

// The records and settings with the bytes of a finished drill of types 1-4.
struct DrillState : pelko::PelkoState, pelko::DrillKeys
{
};

// "01 00 | 0A" -> bytes; spaces and bars are only for reading.
inline QByteArray hex(const char *text)
{
    QByteArray t(text);
    t.replace(' ', "").replace('|', "").replace('\n', "");
    return QByteArray::fromHex(t);
}

// Copies up to 100 bytes into a drill array; the rest stays 0.
inline pelko::DrillBytes drillBytes(const QByteArray &b)
{
    pelko::DrillBytes d{};
    for (int i = 0; i < b.size() && i < pelko::kDrillLength; ++i)
        d[i] = (unsigned char)b[i];
    return d;
}

// A finished drill of `type`: the question, what is shown, what was typed.
inline DrillState drill(int type, int maxLogSize, const QByteArray &question,
                               const QByteArray &display, const QByteArray &input)
{
    DrillState s;
    s.m_TypeFlug = type;
    s.m_MaxLogSize = maxLogSize;
    s.m_Question = drillBytes(question);
    s.m_Display = drillBytes(display);
    s.m_Input = drillBytes(input);
    s.m_InputPos = int(qMin<qsizetype>(input.size(), pelko::kDrillLength));
    return s;
}

// What the log of a finished drill takes from the drill state.
inline pelko::records::FinishedDrill finished(const DrillState &s)
{
    pelko::records::FinishedDrill d;
    d.type = s.m_TypeFlug;
    d.maxLogSize = s.m_MaxLogSize;
    d.question = s.m_Question;
    d.display = s.m_Display;
    d.input = s.m_Input;
    return d;
}

// Type 1 drill number k of a series: "ab..." asked, position k % 100 typed wrong,
// so every record of the series can be told apart by its first line.
inline DrillState seriesDrill(int k, int maxLogSize)
{
    QByteArray q(100, 'a'), d(100, 'A'), in(100, 'a');
    in[k % 100] = 'b';
    return drill(1, maxLogSize, q, d, in);
}

// The first mistype line of a record: "<pos>番目の..."; its position number.
inline int positionOf(const pelko::records::DetailRecord &r)
{
    if (r.size() < 2)
        return -1;
    const QByteArray &line = r.at(1);
    qsizetype i = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    return i ? line.left(i).toInt() : -1;
}

// The rate text of drill k of a series ("k.000000").
inline QByteArray rateOf(int k) { return pelko::formatLf(double(k)); }

// What a finished drill does to its type's list and file, as the view does it:
// append the rate (full list drops its oldest), then rewrite the log.
inline pelko::records::AppendResult finishSeriesDrill(DrillState &s, int k,
                                                      QByteArray &file)
{
    const DrillState d = seriesDrill(k, s.m_MaxLogSize);
    s.m_Question = d.m_Question;
    s.m_Display = d.m_Display;
    s.m_Input = d.m_Input;
    s.m_TypeFlug = 1;
    pelko::appendPastRecord(s.m_RndLog, rateOf(k), s.m_MaxLogSize);
    pelko::records::AppendResult r = pelko::records::appendDetailLog(file, finished(s), s);
    if (r.ok) {
        file = r.fileBytes;
        s.m_RndLog = r.pastList;
    }
    return r;
}

} // namespace fixtures
