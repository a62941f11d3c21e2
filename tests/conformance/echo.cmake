# The echo program against the official socket.io-client (included by this folder's CMakeLists.txt).
# Added, as the other conformance tests are, only when node and the npm packages are present.
find_program(HOLDEM_NODE node)
if(HOLDEM_NODE AND TARGET holdem-sio-echo AND EXISTS ${CMAKE_CURRENT_LIST_DIR}/node_modules/socket.io-client)
    add_test(NAME conformance_sio_echo
             COMMAND ${HOLDEM_NODE} ${CMAKE_CURRENT_LIST_DIR}/echo_conversation.js $<TARGET_FILE:holdem-sio-echo>)
    set_tests_properties(conformance_sio_echo PROPERTIES TIMEOUT 60 LABELS "conformance;server")
endif()
