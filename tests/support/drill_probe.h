#pragma once
// The view's running drill as the tests read it: the bytes of a drill of types
// 1-4, or the romaji drill's state; all zero / empty when the view shows no
// drill of that kind.
#include "drill/character_drill.h"
#include "drill/romaji_running.h"
#include "view/CPelkoView.h"

inline const pelko::DrillKeys &letters(const CPelkoView &v)
{
    static const pelko::DrillKeys none;
    const auto *d = dynamic_cast<const pelko::CharacterDrill *>(v.drill());
    return d ? d->keys() : none;
}

inline const pelko::romaji::RomajiDrill &romajiOf(const CPelkoView &v)
{
    static const pelko::romaji::RomajiDrill none;
    const auto *d = dynamic_cast<const pelko::RomajiRunningDrill *>(v.drill());
    return d ? d->drill() : none;
}
