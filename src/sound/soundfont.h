#pragma once
// Where the built-in synthesizer looks for a General MIDI soundfont.
#include <string>
#include <vector>

namespace pelko::sound {

// Full paths to try, best first. The small TimGM6mb font comes first: it loads in
// a few tens of milliseconds and holds the piano the melody plays; then the
// system's chosen default GM font, then the large FluidR3 font. Folders are the
// XDG data folders (sounds/sf2, sounds/sf3, soundfonts), user folder first.
// Arguments are the values of XDG_DATA_HOME, XDG_DATA_DIRS and HOME (null or
// empty when unset).
std::vector<std::string> soundFontCandidates(const char *dataHome, const char *dataDirs,
                                             const char *home);

// The first candidate that is a readable regular file (links followed); empty if none.
std::string findSoundFont(const std::vector<std::string> &candidates);

// findSoundFont(soundFontCandidates(...)) with this process's environment.
std::string findSystemSoundFont();

} // namespace pelko::sound
