add_executable(bench_search search_bench.cpp)
target_link_libraries(bench_search PRIVATE kwimp_mainwin_core kwimp_store benchmark::benchmark)
target_compile_definitions(bench_search PRIVATE KWIMP_LIBRARY="${PROJECT_SOURCE_DIR}/resources/library")
