add_executable(bench_expr expr_bench.cpp)
target_link_libraries(bench_expr PRIVATE kwimp_playback_expr benchmark::benchmark)
