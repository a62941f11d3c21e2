target_link_libraries(holdem-fuzz-odds-text PRIVATE holdem_eval)
target_link_libraries(holdem-fuzz-multipart PRIVATE holdem_server)
target_link_libraries(holdem-fuzz-web-answer PRIVATE holdem_net)
target_link_libraries(holdem-fuzz-sio-codec PRIVATE holdem_common)
