# Source lists of records/, shared by the main build, the fuzzers and the benchmarks.
set(_d ${CMAKE_CURRENT_LIST_DIR})
# Reading and replacing a record file: by hand on POSIX systems (record_files_posix.cpp),
# through Qt on Windows (record_files_win.cpp).
if(WIN32)
  set(_os win)
else()
  set(_os posix)
endif()
# The file formats, their readers and writers: plain values in, plain values out.
set(PELKO_RECORDS_CORE_SOURCES
  ${_d}/archive.h ${_d}/archive.cpp
  ${_d}/log_file.h ${_d}/log_file.cpp
  ${_d}/detail_record.h ${_d}/detail_record.cpp
  ${_d}/romaji_record.h ${_d}/romaji_record.cpp
  ${_d}/append_log.h ${_d}/append_log.cpp
  ${_d}/set_file.h ${_d}/set_file.cpp
  ${_d}/record_files.h ${_d}/record_files.cpp ${_d}/file_refusal.h
  ${_d}/record_files_${_os}.cpp)
set(PELKO_RECORDS_GUI_SOURCES
  ${_d}/record_messages.h ${_d}/record_messages.cpp)
