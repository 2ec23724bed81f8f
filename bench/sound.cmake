pelko_add_bench(sound sound.cpp)
target_link_libraries(bench_sound PRIVATE pelko_sound_outputs)
