/*
 * Picks the output port by scanning the names from the end and skipping those that contain "midi
 * through" in any letter case.
 */
#include "sound/midi_messages.h"

#include <algorithm>
#include <cctype>

namespace pelko::midi {

bool isPassThroughPort(std::string_view name)
{
    static constexpr std::string_view kThrough = "midi through";
    // The cast matters: std::tolower is undefined for negative char values other than EOF.
    auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    auto it = std::search(name.begin(), name.end(), kThrough.begin(), kThrough.end(),
                          [&](char a, char b) { return lower(a) == b; });
    return it != name.end();
}

int chooseOutputPort(const std::vector<std::string> &names)
{
    for (int i = int(names.size()) - 1; i >= 0; --i) {
        if (!isPassThroughPort(names[size_t(i)]))
            return i;
    }
    return -1;
}

} // namespace pelko::midi
