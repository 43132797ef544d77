# play, expand and eval: stroke expansion, the evaluator, and the store for --data.
target_link_libraries(kwimp-cli PRIVATE kwimp_playback_stroke kwimp_playback_expr kwimp_store)
