pelko_add_bench(sound sound.cpp)
