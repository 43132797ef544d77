add_executable(bench_editor_rules editor_rules_bench.cpp)
target_link_libraries(bench_editor_rules PRIVATE kwimp_playback_tracking benchmark::benchmark)
target_compile_definitions(bench_editor_rules PRIVATE KWIMP_EDITORS="${PROJECT_SOURCE_DIR}/resources/library/editors.kwl")
