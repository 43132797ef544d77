target_link_libraries(kwimp-cli PRIVATE kwimp_store)
