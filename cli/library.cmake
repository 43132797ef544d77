target_link_libraries(kwimp-cli PRIVATE kwimp_store)
# check's stroke lint: the evaluator and the stroke token rules.
target_link_libraries(kwimp-cli PRIVATE kwimp_playback_stroke kwimp_playback_expr)
