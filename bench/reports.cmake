pelko_add_bench(reports reports.cpp)
