# Shared build helpers.

include(${CMAKE_CURRENT_LIST_DIR}/CorvaneIncludeRules.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/CorvaneLinkRules.cmake)

# Warnings every target of ours compiles with.
function(corvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-multichar)
    if(CORVANE_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# corvane_library(name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One library per source folder; its folder is the public include directory.
function(corvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    corvane_warnings(${name})
endfunction()

# The test folders whose programs all run under the address and
# undefined-behaviour sanitizers: the code below the application that reads
# outside data, streams and drives boards. A program there that cannot run
# under them says why with NO_ASAN.
set(CORVANE_ASAN_TEST_FOLDERS boards pages/model platform export publish paneldriver installer projector)

# corvane_test(name SOURCES ... [DEPS ...] [LABELS ...] [NO_ASAN why])
# A GoogleTest program registered with CTest. Tests run headless. Each label
# marks every test of the program (ctest -L) and adds the program to the
# target tests_<label>, so a run by label builds exactly what it runs:
# asan for the programs run under the address and undefined-behaviour
# sanitizers (every program of CORVANE_ASAN_TEST_FOLDERS, and by label the
# application's objects), tsan for the threads (run under the thread sanitizer).
function(corvane_test name)
    cmake_parse_arguments(ARG "" "NO_ASAN" "SOURCES;DEPS;LABELS" ${ARGN})
    if("NO_ASAN" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
        message(FATAL_ERROR "${name} opts out of asan without saying why")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} corvane_test_support corvane_test_identity
        GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        CORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}"
        CORVANE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    corvane_warnings(${name})
    gtest_discover_tests(${name}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${name}_TESTS)
    _corvane_sanitizer_labels(${name} "${ARG_LABELS}" "${ARG_NO_ASAN}" labels)
    if(labels)
        corvane_label_tests(${name} ${labels})
    endif()
endfunction()

# The labels of test program name: its own, with asan added when its folder is
# one of CORVANE_ASAN_TEST_FOLDERS and it does not opt out with a reason.
function(_corvane_sanitizer_labels name labels no_asan out)
    set(sanitized FALSE)
    foreach(folder IN LISTS CORVANE_ASAN_TEST_FOLDERS)
        set(root ${PROJECT_SOURCE_DIR}/tests/${folder})
        cmake_path(IS_PREFIX root "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE under)
        if(under)
            set(sanitized TRUE)
        endif()
    endforeach()
    if(sanitized AND "asan" IN_LIST labels)
        message(FATAL_ERROR "${name} is labelled asan, which every program of its folder is already")
    endif()
    if(no_asan AND NOT sanitized)
        message(FATAL_ERROR "${name} opts out of asan, which its folder does not run it under")
    elseif(sanitized AND NOT no_asan)
        list(APPEND labels asan)
    endif()
    set(${out} "${labels}" PARENT_SCOPE)
endfunction()

# Labels the tests that a program's discovery found, and adds the program to
# tests_<label>. The discovery script splits its properties at every
# semicolon, so the labels are set by a script CTest reads after it.
function(corvane_label_tests name)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
    file(WRITE ${script}
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARGN}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
    foreach(label IN LISTS ARGN)
        if(NOT TARGET tests_${label})
            add_custom_target(tests_${label})
        endif()
        add_dependencies(tests_${label} ${name})
    endforeach()
endfunction()

# corvane_benchmark(name SOURCES ... [DEPS ...])
function(corvane_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} corvane_test_support corvane_test_identity
        benchmark::benchmark benchmark::benchmark_main)
    corvane_warnings(${name})
endfunction()

# Adds every folder below root that holds a CMakeLists.txt. Only leaf folders
# hold one (no aggregating parents), so each is added exactly once.
function(corvane_add_leaf_folders root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS
        RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${root}
        ${CMAKE_CURRENT_SOURCE_DIR}/${root}/*/CMakeLists.txt)
    list(SORT lists)
    foreach(list IN LISTS lists)
        get_filename_component(folder ${list} DIRECTORY)
        add_subdirectory(${root}/${folder})
    endforeach()
endfunction()

# corvane_folder_library(name [ROOMS folder ...] [DEPS ...] [PRIVATE_DEPS ...])
# The library of one source folder: every .cpp and .h in the folder (not below),
# and in each of its ROOMS, the sub-folders that group a large library's classes
# by what they serve; each room is an include directory of its own. The rooms
# are listed in the direction of the arrows between them, and the configuration
# refuses an include against that order, or an include circle over more than
# two of the library's file pairs (CorvaneIncludeRules.cmake).
# Several people add classes to one folder at once, so the list is globbed
# rather than kept by hand. A folder that holds only headers so far becomes an
# interface library, so its dependents link either way.
function(corvane_folder_library name)
    cmake_parse_arguments(ARG "" "" "ROOMS;DEPS;PRIVATE_DEPS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "corvane_folder_library(${name}) takes no ${ARG_UNPARSED_ARGUMENTS}: "
            "every library's rooms are ordered and its include circles narrow")
    endif()
    corvane_check_folder_includes(${name} FOLDER ${CMAKE_CURRENT_SOURCE_DIR} ROOMS ${ARG_ROOMS})
    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(room IN LISTS ARG_ROOMS)
        list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${room})
    endforeach()
    set(sources)
    set(headers)
    foreach(folder IN LISTS folders)
        file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.cpp)
        file(GLOB folder_headers CONFIGURE_DEPENDS ${folder}/*.h)
        list(APPEND sources ${folder_sources})
        list(APPEND headers ${folder_headers})
    endforeach()
    if(sources)
        corvane_library(${name} SOURCES ${sources} ${headers}
            DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
        target_include_directories(${name} PUBLIC ${folders})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${folders})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()
