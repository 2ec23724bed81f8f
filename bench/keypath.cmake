pelko_add_bench(keypath keypath.cpp widgets_bench_main.cpp)
target_include_directories(bench_keypath PRIVATE ${PROJECT_SOURCE_DIR}/tests)
