# scan: the IDE tracking, over described windows or the live desktop.
target_link_libraries(kwimp-cli PRIVATE kwimp_playback_tracking kwimp_desktop)
