# play, expand and eval: stroke expansion, the evaluator, and the store for --data.
target_link_libraries(kwimp-cli PRIVATE kwimp_stroke kwimp_expr kwimp_store)
