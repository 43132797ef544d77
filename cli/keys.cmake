# keys import: the key-code source parser and the KeyStroke file.
target_link_libraries(kwimp-cli PRIVATE kwimp_playback_keys)
