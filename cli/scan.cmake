# scan: the IDE tracking, over described windows or the live X desktop.
target_link_libraries(kwimp-cli PRIVATE kwimp_tracking kwimp_platform_x11)
