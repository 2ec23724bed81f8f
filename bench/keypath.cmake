pelko_add_bench(keypath keypath.cpp)
