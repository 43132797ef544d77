# The palette's start over the stand-in IDE against a plain Qt window's, on a private X desktop
# (Xvfb + openbox, started by the benchmark itself).
if(KWIMP_GUI)
  add_executable(start_yardstick_window plain_window.cpp)
  target_link_libraries(start_yardstick_window PRIVATE Qt6::Widgets)
  add_executable(bench_start start_bench.cpp ${PROJECT_SOURCE_DIR}/tests/platform_x11/x_session.cpp)
  target_link_libraries(bench_start PRIVATE kwimp_platform_x11 kwimp_test_support X11::X11 X11::Xtst)
  target_compile_definitions(bench_start PRIVATE KWIMP_FAKEIDE="$<TARGET_FILE:fakeide>"
    KWIMP_PROGRAM="$<TARGET_FILE:kwimp>" KWIMP_CLI="$<TARGET_FILE:kwimp-cli>"
    KWIMP_YARDSTICK="$<TARGET_FILE:start_yardstick_window>" KWIMP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_dependencies(bench_start fakeide kwimp kwimp-cli start_yardstick_window)
endif()
