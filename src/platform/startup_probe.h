#pragma once
// Start-up measurement for bench/startup.sh: when PELKO_STARTUP_PROBE is set, the
// first painted frame prints the wall-clock time, and after PELKO_STARTUP_PROBE
// milliseconds of idling the resident memory, then the program quits.

namespace pelko {

// Call at the first paint of the main window; does nothing unless the variable is set.
void startupProbeFirstPaint();

} // namespace pelko
