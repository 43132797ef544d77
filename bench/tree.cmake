add_executable(bench_tree tree_bench.cpp)
target_link_libraries(bench_tree PRIVATE kwimp_mainwin_core kwimp_stroke kwimp_expr kwimp_test_support
  benchmark::benchmark)
