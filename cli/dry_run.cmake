# play, expand and eval: stroke expansion and the evaluator.
target_link_libraries(kwimp-cli PRIVATE kwimp_stroke kwimp_expr)
