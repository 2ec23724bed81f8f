#include "settings/menu_table.h"

#include "platform/commands.h"

namespace pelko {

const QList<MenuItem> &menuTable()
{
    static const QList<MenuItem> t{
        {0, cmd::Start, "開始（&S）"},
        {0, cmd::AppExit, "終了(&X)"},
        {0, cmd::Stop, "中止（&T）"},
        {0, cmd::AppAbout, "情報(&J)"},
    };
    return t;
}

} // namespace pelko
