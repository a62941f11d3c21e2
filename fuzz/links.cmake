target_link_libraries(holdem-fuzz-odds-text PRIVATE holdem_eval)
target_link_libraries(holdem-fuzz-web-answer PRIVATE holdem_net)
target_link_libraries(holdem-fuzz-sio-codec PRIVATE holdem_common)
target_link_libraries(holdem-fuzz-json-text PRIVATE holdem_core)

# The server's table play and its multipart parser, without the rest of holdem_server: its
# transport (Beast), storage and sessions are most of its build time, and no target fuzzes them.
# Only the objects a target references are linked, so table files that reach into the rest of the
# server (storage, wiring) are compiled but never linked; a unity source would merge them in.
file(GLOB_RECURSE fuzzed_table_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/server/table/*.cpp)
add_library(holdem_fuzz_server_table STATIC ${fuzzed_table_sources})
set_target_properties(holdem_fuzz_server_table PROPERTIES UNITY_BUILD OFF)
target_link_libraries(holdem_fuzz_server_table PUBLIC holdem_server_engine holdem_common holdem_eval
                                                      nlohmann_json::nlohmann_json)
holdem_defaults(holdem_fuzz_server_table)
target_link_libraries(holdem-fuzz-table-events PRIVATE holdem_fuzz_server_table)

add_library(holdem_fuzz_multipart STATIC ${PROJECT_SOURCE_DIR}/server/web/multipart.cpp)
target_link_libraries(holdem_fuzz_multipart PUBLIC holdem_common)
holdem_defaults(holdem_fuzz_multipart)
target_link_libraries(holdem-fuzz-multipart PRIVATE holdem_fuzz_multipart)
