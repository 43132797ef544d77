# type: stroke texts typed through the desktop's keyboard into the window in front.
target_link_libraries(kwimp-cli PRIVATE kwimp_playback_stroke kwimp_store kwimp_playback_tracking kwimp_desktop)
