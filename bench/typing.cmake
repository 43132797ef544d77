# Typing into the stand-in IDE against xdotool, and the CPU cost of idle tracking, on a private
# X desktop (Xvfb + openbox, started by the benchmark itself).
# Needs an X server and the X libraries, which only the GUI build has.
if(KWIMP_GUI)
  add_executable(bench_typing typing_bench.cpp xtest_burst.cpp ${PROJECT_SOURCE_DIR}/tests/platform_x11/x_session.cpp)
  target_link_libraries(bench_typing PRIVATE kwimp_playback_tracking kwimp_platform_x11 kwimp_platform_fake
    kwimp_test_support X11::X11 X11::Xtst benchmark::benchmark)
  target_compile_definitions(bench_typing PRIVATE KWIMP_FAKEIDE="$<TARGET_FILE:fakeide>")
  add_dependencies(bench_typing fakeide)
endif()
