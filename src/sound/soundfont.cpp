/*
 * Builds an ordered list of paths from the environment's folders, then takes the first one that
 * can be read. A path's place in the list is its rank, so the order of the loops and of the roots
 * decides which font wins. findSystemSoundFont() joins the two steps.
 */
#include "sound/soundfont.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace pelko::sound {

namespace {

const char *const kFontNames[] = {
    "TimGM6mb.sf2", "default-GM.sf2", "default-GM.sf3", "FluidR3_GM.sf2", "FluidR3_GM.sf3",
};
const char *const kFontFolders[] = {"sounds/sf2", "sounds/sf3", "soundfonts"};

void addUnique(std::vector<std::string> &list, const std::string &item)
{
    // A repeated item keeps its first, higher place.
    for (const std::string &s : list) {
        if (s == item)
            return;
    }
    list.push_back(item);
}

} // namespace

std::vector<std::string> soundFontCandidates(const char *dataHome, const char *dataDirs,
                                             const char *home)
{
    std::vector<std::string> roots;
    if (dataHome && *dataHome)
        roots.push_back(dataHome);
    else if (home && *home)
        roots.push_back(std::string(home) + "/.local/share");

    std::string dirs = (dataDirs && *dataDirs) ? dataDirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    // "/a/::/b" gives "/a", an empty piece that is skipped, and "/b". With no colon left, start
    // ends one past the size and stops the loop.
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos)
            colon = dirs.size();
        std::string dir = dirs.substr(start, colon - start);
        // Trailing slashes go, so that "/usr/share/" and "/usr/share" count as one root.
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        if (!dir.empty())
            addUnique(roots, dir);
        start = colon + 1;
    }
    // Distribution packages install here whatever XDG_DATA_DIRS says.
    addUnique(roots, "/usr/share");

    std::vector<std::string> out;
    // The name is the outer loop: a preferred font in the last root still beats a lesser one in
    // the first.
    for (const char *name : kFontNames) {
        for (const std::string &root : roots) {
            for (const char *folder : kFontFolders)
                addUnique(out, root + "/" + folder + "/" + name);
        }
    }
    return out;
}

std::string findSoundFont(const std::vector<std::string> &candidates)
{
    for (const std::string &path : candidates) {
        std::error_code ec;
        // The error_code form reports a missing or unreachable path as false instead of throwing.
        if (std::filesystem::is_regular_file(path, ec) && access(path.c_str(), R_OK) == 0)
            return path;
    }
    return {};
}

std::string findSystemSoundFont()
{
    return findSoundFont(soundFontCandidates(std::getenv("XDG_DATA_HOME"),
                                             std::getenv("XDG_DATA_DIRS"), std::getenv("HOME")));
}

} // namespace pelko::sound
