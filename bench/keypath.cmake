pelko_add_bench(keypath keypath.cpp widgets_bench_main.cpp)
