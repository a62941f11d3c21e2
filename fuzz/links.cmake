target_link_libraries(holdem-fuzz-odds-text PRIVATE holdem_eval)
