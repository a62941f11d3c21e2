target_link_libraries(holdem-bench-odds PRIVATE holdem_eval)
