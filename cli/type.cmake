# type: stroke texts typed through the X11 keyboard into the window in front.
target_link_libraries(kwimp-cli PRIVATE kwimp_stroke kwimp_store kwimp_platform_x11)
