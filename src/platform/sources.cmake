# Source lists of platform/, shared by the main build, the fuzzers and the benchmarks.
set(_d ${CMAKE_CURRENT_LIST_DIR})
# What differs between the systems sits in a pair of files, <name>_posix.cpp and <name>_win.cpp.
if(WIN32)
  set(_os win)
else()
  set(_os posix)
endif()
# The pure codecs the record files need: Shift-JIS, the kana key table, C-locale numbers.
set(PELKO_PLATFORM_CODEC_SOURCES
  ${_d}/sjis.h ${_d}/sjis.cpp ${_d}/sjis_without_codec.h ${_d}/sjis_without_codec_${_os}.cpp
  ${_d}/kana_tables.h ${_d}/kana_tables.cpp
  ${_d}/c_numbers.h ${_d}/c_numbers.cpp
  ${_d}/drill_types.h ${_d}/record_values.h)
set(PELKO_PLATFORM_CORE_SOURCES ${PELKO_PLATFORM_CODEC_SOURCES}
  ${_d}/paths.h ${_d}/paths.cpp
  ${_d}/parent_console.h ${_d}/parent_console_${_os}.cpp
  ${_d}/user_folder.h ${_d}/user_folder_${_os}.cpp
  ${_d}/user_lock.h ${_d}/user_lock.cpp
  ${_d}/clock.h ${_d}/clock.cpp
  ${_d}/profile_store.h ${_d}/profile_store.cpp ${_d}/profile_store_format_${_os}.cpp
  ${_d}/startup_probe.h ${_d}/startup_probe.cpp
  ${_d}/menu_bar_layout.h ${_d}/menu_bar_layout.cpp
  ${_d}/companion_placement.h ${_d}/companion_placement.cpp)
set(PELKO_PLATFORM_GUI_SOURCES
  ${_d}/colorref.h
  ${_d}/commands.h ${_d}/commands.cpp
  ${_d}/companion_window.h ${_d}/companion_window.cpp
  ${_d}/frame_wait.h ${_d}/frame_wait.cpp
  ${_d}/fonts.h ${_d}/fonts.cpp
  ${_d}/messagebox.h ${_d}/messagebox.cpp
  ${_d}/wrapping_menu_bar.h ${_d}/wrapping_menu_bar.cpp
  ${_d}/qt_translation.h ${_d}/qt_translation.cpp
  ${_d}/dialogtemplate.h ${_d}/dialogtemplate.cpp)
