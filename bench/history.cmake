pelko_add_bench(history history.cpp)
