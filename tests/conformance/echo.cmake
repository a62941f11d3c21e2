# The echo program against the official socket.io-client (included by this folder's CMakeLists.txt).
find_program(HOLDEM_NODE node)
if(HOLDEM_NODE AND TARGET holdem-sio-echo)
    add_test(NAME conformance_sio_echo
             COMMAND ${HOLDEM_NODE} ${CMAKE_CURRENT_LIST_DIR}/echo_conversation.js $<TARGET_FILE:holdem-sio-echo>)
    set_tests_properties(conformance_sio_echo PROPERTIES TIMEOUT 60)
endif()
