pelko_add_bench(stats_window stats_window.cpp widgets_bench_main.cpp)
target_include_directories(bench_stats_window PRIVATE ${PROJECT_SOURCE_DIR}/tests/stats)
