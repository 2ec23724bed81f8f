#pragma once
// What the type's log keeps of a finished drill, as the running drill gives it.
#include "drill/romaji_drill.h"
#include "platform/drill_types.h"

#include <QList>
#include <optional>

namespace pelko {

// The asked, shown and typed bytes, or the missed keystrokes where the record
// lists those (the romaji drill).
struct DrillLog
{
    int type = 1;
    DrillBytes asked{}, shown{}, typed{};
    std::optional<QList<romaji::RomajiMiss>> missedKeys;
};

} // namespace pelko
