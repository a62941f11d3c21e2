# Shared settings for every target of our own: C++20, warnings (as errors when
# HOLDEM_WARNINGS_AS_ERRORS is on, as in every preset).
function(holdem_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(HOLDEM_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    # A unity source includes each .cpp, so GCC takes a class or coroutine frame of that file with a
    # member from its unnamed namespace for one in a header, shared across sources. It is not:
    # each .cpp is in one unity source only. Builds without unity keep the warning.
    set(in_unity_source $<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>)
    target_compile_options(${target} PRIVATE $<${in_unity_source}:-Wno-subobject-linkage>)
endfunction()

# A library made of every .cpp below the calling folder, except those under its bin/ folder
# (bin/<name>.cpp files are programs, see holdem_programs) and those below a subfolder with a
# CMakeLists.txt of its own (that subfolder is a library of its own, such as server/engine).
# Include paths start at the repository root.
# Usage: holdem_library(name [DEPS lib...] [SYSTEM_DEPS lib...])
function(holdem_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/bin/")
    file(GLOB_RECURSE own_libraries CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(own_list IN LISTS own_libraries)
        get_filename_component(own_folder ${own_list} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${own_folder}/")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
        holdem_defaults(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_SYSTEM_DEPS})
    endif()
endfunction()

# Every bin/<name>.cpp below the calling folder becomes the program <prefix><name with - for _>.
# Usage: holdem_programs(PREFIX holdem- DEPS lib...)
function(holdem_programs)
    cmake_parse_arguments(ARG "" "PREFIX" "DEPS" ${ARGN})
    file(GLOB programs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bin/*.cpp)
    foreach(source IN LISTS programs)
        get_filename_component(stem ${source} NAME_WE)
        string(REPLACE "_" "-" program ${stem})
        add_executable(${ARG_PREFIX}${program} ${source})
        target_link_libraries(${ARG_PREFIX}${program} PRIVATE ${ARG_DEPS})
        holdem_defaults(${ARG_PREFIX}${program})
        set_target_properties(${ARG_PREFIX}${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
    endforeach()
endfunction()

# A GoogleTest executable; each test case becomes a CTest test, with LABEL (server, transport,
# e2e: the ones run under ThreadSanitizer too) when given.
function(holdem_test name)
    cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE HOLDEM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                               HOLDEM_BINARY_DIR="${PROJECT_BINARY_DIR}")
    holdem_defaults(${name})
    set(properties TIMEOUT 300)
    if(ARG_LABEL)
        list(APPEND properties LABELS ${ARG_LABEL})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# Boost.Beast/Asio stream code takes minutes per file to compile under the sanitizers (ASan with
# UBSan multiplies the instantiated templates' size), which would dominate a two-core CI run. Files
# that include Beast or Asio, directly or through one of our headers that does, are therefore
# compiled at -O1 without sanitizers. They hold transport glue, exercised end to end on loopback;
# the parsers they feed live in other files and keep their sanitizers and fuzz targets.
function(holdem_relax_sanitizers_for_io_glue)
    file(GLOB_RECURSE candidates ${PROJECT_SOURCE_DIR}/client/*.h ${PROJECT_SOURCE_DIR}/client/*.cpp
         ${PROJECT_SOURCE_DIR}/common/*.h ${PROJECT_SOURCE_DIR}/common/*.cpp
         ${PROJECT_SOURCE_DIR}/server/*.h ${PROJECT_SOURCE_DIR}/server/*.cpp
         ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/tests/*.cpp
         ${PROJECT_SOURCE_DIR}/bench/*.cpp)
    set(heavy_headers "")
    foreach(file IN LISTS candidates)
        if(file MATCHES "\\.h$")
            file(STRINGS ${file} hits REGEX "#include <boost/(beast|asio)")
            if(hits)
                file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
                list(APPEND heavy_headers ${relative})
            endif()
        endif()
    endforeach()
    list(JOIN heavy_headers "|" heavy_pattern)
    string(REPLACE "." "\\." heavy_pattern "${heavy_pattern}")
    _holdem_relax_in_directory(${PROJECT_SOURCE_DIR} "${heavy_pattern}")
endfunction()

function(_holdem_relax_in_directory dir heavy_pattern)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        foreach(source IN LISTS sources)
            if(NOT IS_ABSOLUTE ${source})
                set(source ${source_dir}/${source})
            endif()
            if(NOT source MATCHES "\\.cpp$" OR NOT EXISTS ${source})
                continue()
            endif()
            file(STRINGS ${source} direct REGEX "#include <boost/(beast|asio)")
            set(indirect "")
            if(heavy_pattern)
                file(STRINGS ${source} indirect REGEX "#include \"(${heavy_pattern})\"")
            endif()
            if(direct OR indirect)
                set_source_files_properties(${source} DIRECTORY ${dir} PROPERTIES
                                            COMPILE_OPTIONS "-fno-sanitize=all;-O1;-g0")
            endif()
        endforeach()
    endforeach()
    get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        _holdem_relax_in_directory(${subdirectory} "${heavy_pattern}")
    endforeach()
endfunction()
