pelko_add_bench(romaji romaji.cpp)
