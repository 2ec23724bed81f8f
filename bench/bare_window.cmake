# Not a Google Benchmark program: bench/startup.sh runs it beside pelko.
add_executable(bare_window bare_window.cpp)
target_link_libraries(bare_window PRIVATE pelko_gui)
pelko_warnings(bare_window)
