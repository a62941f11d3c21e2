# Shared settings for every target of our own: C++20, warnings as errors.
function(holdem_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    if(NOT HOLDEM_NO_WERROR)
        target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra)
    endif()
endfunction()

# A library made of every source file in the calling folder (recursively).
# Usage: holdem_library(name [DEPS lib...]); include root is the repository root.
function(holdem_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    holdem_defaults(${name})
endfunction()

# A GoogleTest executable; each test case becomes a CTest test.
function(holdem_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    holdem_defaults(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
