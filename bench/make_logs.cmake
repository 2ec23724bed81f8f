# The worst-case logs, shared by the report benchmarks and make_logs (which
# bench/startup.sh uses to fill a user folder).
add_library(pelko_bench_logs STATIC worst_logs.h worst_logs.cpp)
target_link_libraries(pelko_bench_logs PUBLIC pelko_core)
target_include_directories(pelko_bench_logs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

add_executable(make_logs make_logs.cpp)
target_link_libraries(make_logs PRIVATE pelko_bench_logs)
pelko_warnings(pelko_bench_logs)
pelko_warnings(make_logs)
