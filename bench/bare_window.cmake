# Not Google Benchmark programs: bench/startup.sh runs them beside pelko.
add_executable(bare_window bare_window.cpp)
target_link_libraries(bare_window PRIVATE pelko_gui)
pelko_warnings(bare_window)

# The same window with the sound libraries pelko links (RtMidi, FluidSynth, JACK,
# alsa-lib) loaded at start, unused: what linking them costs before main().
find_package(PkgConfig REQUIRED)
pkg_check_modules(BARE_SOUND_LIBS REQUIRED IMPORTED_TARGET rtmidi fluidsynth jack alsa)
add_executable(bare_window_soundlibs bare_window.cpp)
target_link_options(bare_window_soundlibs PRIVATE "LINKER:--no-as-needed")
target_link_libraries(bare_window_soundlibs PRIVATE pelko_gui PkgConfig::BARE_SOUND_LIBS)
pelko_warnings(bare_window_soundlibs)
