# Not a Google Benchmark program: bench/stats.sh runs it, once per measured open.
add_executable(stats_probe stats_probe.cpp)
target_link_libraries(stats_probe PRIVATE pelko_gui)
pelko_warnings(stats_probe)
