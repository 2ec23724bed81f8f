pelko_add_bench(stats_window stats_window.cpp)
target_link_libraries(bench_stats_window PRIVATE pelko_stats)
target_include_directories(bench_stats_window PRIVATE ${PROJECT_SOURCE_DIR}/tests/stats)
# Until the history statistics are in the tree the bench links the tests' stub
# of them; the figures that matter then are the window's own (BM_StatsWidgets*).
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/history/history_stats.cpp)
  target_sources(bench_stats_window PRIVATE ${PROJECT_SOURCE_DIR}/tests/stats/history_stats_stub.cpp)
endif()
