target_link_libraries(holdem-bench-odds PRIVATE holdem_eval)
target_link_libraries(holdem-bench-engine PRIVATE holdem_server)
