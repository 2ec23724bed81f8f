pelko_add_bench(records records.cpp)
