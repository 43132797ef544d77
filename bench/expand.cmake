add_executable(bench_expand expand_bench.cpp)
target_link_libraries(bench_expand PRIVATE kwimp_stroke kwimp_expr kwimp_store_keys kwimp_platform_fake benchmark::benchmark)
target_compile_definitions(bench_expand PRIVATE KWIMP_KEYCODES="${PROJECT_SOURCE_DIR}/resources/keycodes.clw")
