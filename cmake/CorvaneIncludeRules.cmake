# The rules that hold the files of one folder library apart, checked when the
# project is configured. The library's rooms are listed in the direction of the
# arrows between them: a file of a room includes headers of its own room, of
# rooms listed before it and of the folder itself, never of a room listed
# after (the folder, the library's top and wiring, stands outside the order).
# And no include circle takes in more than two of the library's file pairs
# (X.h with X.cpp), but one that corvane_allow_include_circle names with its
# reason: a class and the one it works hand in hand with may include each
# other; once a third pair joins, none of them can be read, tested or moved
# without all the others.
#
# An include names one of the library's headers when the path it gives, in
# quotes or in angle brackets, is that header's path from the folder, from its
# room, or from the including file's room: each of them is an include
# directory, so the compiler finds it there in either form. A path through
# "." or ".." is read as the compiler reads it, from each of those places in
# turn, so it is held by the same rules; one with ".." that climbs out of the
# library's folder from the first place the compiler looks (the including
# file's folder for quotes, the library's folder for angle brackets) is refused,
# since it reaches headers past the include directories the links give. A
# sub-folder holding sources that is neither a room nor the folder of a library
# of its own is refused too: its files would be neither built nor checked.
# The includes are read when cmake runs: a file added or removed runs it again
# (the libraries' globs), an include edited into a file is read by the next run
# (CI runs it afresh).

# corvane_check_folder_includes(name FOLDER folder [ROOMS room...])
# Checks the files of folder and of its rooms once every CMakeLists of the
# project is read, so that allowances named anywhere in it count.
function(corvane_check_folder_includes name)
    cmake_parse_arguments(ARG "" "FOLDER" "ROOMS" ${ARGN})
    get_property(checked GLOBAL PROPERTY CORVANE_INCLUDE_CHECKED_LIBRARIES)
    if(NOT checked)
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _corvane_check_all_folder_includes)
    endif()
    set_property(GLOBAL APPEND PROPERTY CORVANE_INCLUDE_CHECKED_LIBRARIES ${name})
    set_property(GLOBAL PROPERTY CORVANE_INCLUDE_FOLDER_OF_${name} ${ARG_FOLDER})
    set_property(GLOBAL PROPERTY CORVANE_INCLUDE_ROOMS_OF_${name} "${ARG_ROOMS}")
    # Targets of its own are only where the folder is one the project reads.
    if(ARG_FOLDER STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        set_property(GLOBAL PROPERTY CORVANE_INCLUDE_FOLDER_HAS_TARGETS_${name} TRUE)
    endif()
endfunction()

# corvane_allow_include_circle(library PAIRS pair... BECAUSE why)
# A named exception: the include circle of library over exactly these file
# pairs (paths from the library's folder, without extension) may stand. A
# circle over other or further pairs is still refused, and an allowance that
# names no circle there is stops the configuration.
function(corvane_allow_include_circle library)
    cmake_parse_arguments(ARG "" "BECAUSE" "PAIRS" ${ARGN})
    if(NOT ARG_BECAUSE)
        message(FATAL_ERROR "the include circle of ${library} allowed must say why")
    endif()
    list(LENGTH ARG_PAIRS width)
    if(width LESS 3)
        message(FATAL_ERROR "an include circle of ${library} over ${width} file pairs needs no allowance")
    endif()
    list(SORT ARG_PAIRS)
    string(REPLACE ";" "," circle "${ARG_PAIRS}")
    set_property(GLOBAL APPEND PROPERTY CORVANE_INCLUDE_CIRCLES_ALLOWED_IN_${library} ${circle})
    set_property(GLOBAL APPEND PROPERTY CORVANE_INCLUDE_CIRCLE_LIBRARIES ${library})
endfunction()

function(_corvane_check_all_folder_includes)
    get_property(libraries GLOBAL PROPERTY CORVANE_INCLUDE_CHECKED_LIBRARIES)
    foreach(library IN LISTS libraries)
        get_property(folder GLOBAL PROPERTY CORVANE_INCLUDE_FOLDER_OF_${library})
        get_property(rooms GLOBAL PROPERTY CORVANE_INCLUDE_ROOMS_OF_${library})
        _corvane_check_unlisted_folders(${library} ${folder} "${rooms}")
        _corvane_check_library_includes(${library} ${folder} "${rooms}")
    endforeach()
    get_property(allowing GLOBAL PROPERTY CORVANE_INCLUDE_CIRCLE_LIBRARIES)
    foreach(library IN LISTS allowing)
        if(NOT library IN_LIST libraries)
            message(SEND_ERROR "corvane_allow_include_circle names ${library}, which is no folder library")
        endif()
    endforeach()
endfunction()

# Every sub-folder of the library's folder that holds sources but is none of
# its rooms, nor within a folder with a CMakeLists.txt of its own (another
# library), is reported, but for files that a target of the folder builds by
# name (a program's main).
function(_corvane_check_unlisted_folders library folder rooms)
    file(GLOB_RECURSE sources RELATIVE ${folder} ${folder}/*.h ${folder}/*.cpp)
    # The files of folders that are no room, and whether each folder belongs to a library of its own, once a folder.
    set(unlisted)
    set(owned_dirs)
    set(free_dirs)
    foreach(file IN LISTS sources)
        get_filename_component(dir ${file} DIRECTORY)
        if(dir STREQUAL "" OR dir IN_LIST rooms OR dir IN_LIST owned_dirs)
            continue()
        elseif(NOT dir IN_LIST free_dirs)
            set(up ${dir})
            while(up AND NOT EXISTS ${folder}/${up}/CMakeLists.txt)
                get_filename_component(up ${up} DIRECTORY)
            endwhile()
            if(up)
                list(APPEND owned_dirs ${dir})
                continue()
            endif()
            list(APPEND free_dirs ${dir})
        endif()
        list(APPEND unlisted ${file})
    endforeach()
    if(NOT unlisted)
        return()
    endif()

    set(built)
    set(targets)
    get_property(has_targets GLOBAL PROPERTY CORVANE_INCLUDE_FOLDER_HAS_TARGETS_${library})
    if(has_targets)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    endif()
    foreach(target IN LISTS targets)
        get_target_property(target_sources ${target} SOURCES)
        foreach(source IN LISTS target_sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE)
            list(APPEND built ${source})
        endforeach()
    endforeach()
    file(RELATIVE_PATH shown_folder ${CMAKE_SOURCE_DIR} ${folder})
    string(REPLACE ";" ", " order "${rooms}")
    set(refused)
    foreach(file IN LISTS unlisted)
        get_filename_component(dir ${file} DIRECTORY)
        if(dir IN_LIST refused OR ${folder}/${file} IN_LIST built)
            continue()
        endif()
        list(APPEND refused ${dir})
        message(SEND_ERROR "${shown_folder}/${dir}/ holds sources of ${library} (${shown_folder}/${file}) but is "
            "none of its rooms (${order}), so they are neither built nor checked: name it in ROOMS, in the "
            "order of the arrows, or move them")
    endforeach()
endfunction()

# The pair whose header an include through "." or ".." names, as the compiler
# finds it (see the top of this file), in out; empty for none of the
# library's. Reads header_<path> of the caller; refuses a path that leaves the
# folder.
function(_corvane_find_dotted_include out shown_folder file own_dir quoted form path rooms)
    set(places)
    if(quoted)
        list(APPEND places "${own_dir}")
    endif()
    list(APPEND places "" ${rooms})
    set(first TRUE)
    foreach(place IN LISTS places)
        if(place STREQUAL "")
            set(candidate ${path})
        else()
            set(candidate ${place}/${path})
        endif()
        cmake_path(NORMAL_PATH candidate)
        if(first AND path MATCHES "(^|/)\\.\\.(/|$)" AND candidate MATCHES "^\\.\\.(/|$)")
            message(SEND_ERROR "${shown_folder}/${file} must not include ${form}: the path leaves "
                "${shown_folder}/, past the include directories its links give")
            break()
        endif()
        set(first FALSE)
        if(DEFINED header_${candidate})
            set(${out} ${header_${candidate}} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The rules over one library: every include against the order of the rooms and
# every circle too wide is reported, then the configuration stops.
function(_corvane_check_library_includes library folder rooms)
    file(RELATIVE_PATH shown_folder ${CMAKE_SOURCE_DIR} ${folder})
    # room_of_<pair> is the index of its room, empty for the folder itself;
    # pair_of_<path> the pair whose header an include of path names;
    # header_<path> the pair of the header at that path from the folder.
    set(files)
    file(GLOB top RELATIVE ${folder} ${folder}/*.h ${folder}/*.cpp)
    foreach(file IN LISTS top)
        if(file MATCHES "^(.*)\\.h$")
            set(pair_of_${file} ${CMAKE_MATCH_1})
            set(header_${file} ${CMAKE_MATCH_1})
        endif()
    endforeach()
    list(APPEND files ${top})
    set(index 0)
    foreach(room IN LISTS rooms)
        file(GLOB room_files RELATIVE ${folder} ${folder}/${room}/*.h ${folder}/${room}/*.cpp)
        foreach(file IN LISTS room_files)
            string(REGEX REPLACE "\\.(h|cpp)$" "" pair ${file})
            set(room_of_${pair} ${index})
            if(file MATCHES "/([^/]*\\.h)$")
                set(pair_of_${file} ${pair})
                set(header_${file} ${pair})
                if(NOT DEFINED pair_of_${CMAKE_MATCH_1})
                    set(pair_of_${CMAKE_MATCH_1} ${pair})
                endif()
            endif()
        endforeach()
        list(APPEND files ${room_files})
        math(EXPR index "${index} + 1")
    endforeach()
    string(REPLACE ";" ", " order "${rooms}")

    set(pairs)
    foreach(file IN LISTS files)
        string(REGEX REPLACE "\\.(h|cpp)$" "" pair ${file})
        list(APPEND pairs ${pair})
        get_filename_component(own_dir ${file} DIRECTORY)
        set(own ${room_of_${pair}})
        # The library's headers end in .h, so the standard library's and Qt's are not read at all.
        file(STRINGS ${folder}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.h[\">]")
        foreach(line IN LISTS lines)
            # Most includes name headers of other libraries: they leave at the first look-up.
            if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]*)[\">]")
                continue()
            endif()
            set(path "${CMAKE_MATCH_2}")
            if(CMAKE_MATCH_1 STREQUAL "<")
                set(quoted FALSE)
                set(form "<${path}>")
            else()
                set(quoted TRUE)
                set(form "\"${path}\"")
            endif()
            if(path MATCHES "(^|/)\\.\\.?/")
                _corvane_find_dotted_include(included ${shown_folder} ${file} "${own_dir}" ${quoted} "${form}" ${path}
                    "${rooms}")
                if(included STREQUAL "")
                    continue()
                endif()
            elseif(own_dir AND quoted AND DEFINED pair_of_${own_dir}/${path})
                set(included ${pair_of_${own_dir}/${path}})
            elseif(DEFINED pair_of_${path})
                set(included ${pair_of_${path}})
            else()
                continue()
            endif()
            if(NOT included STREQUAL pair)
                list(APPEND includes_of_${pair} ${included})
                list(APPEND lines_of_${pair} "${file} includes ${form}|${included}")
            endif()
            set(reached ${room_of_${included}})
            if(NOT own STREQUAL "" AND NOT reached STREQUAL "" AND reached GREATER own)
                list(GET rooms ${own} own_room)
                list(GET rooms ${reached} higher_room)
                message(SEND_ERROR "${shown_folder}/${file} must not include ${form} (${shown_folder}/${included}.h): "
                    "${higher_room}/ stands above ${own_room}/ in the order of the rooms of ${library} (${order})")
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES pairs)
    list(SORT pairs)
    _corvane_check_include_circles(${library} "${shown_folder}" "${pairs}")
endfunction()

# The circles of the library's pairs: each pair with those it reaches through
# its includes and that reach it back. Reads includes_of_<pair> and
# lines_of_<pair> of the caller.
function(_corvane_check_include_circles library shown_folder pairs)
    # Only a pair that includes another and is included by one can stand in a circle.
    set(targets)
    foreach(pair IN LISTS pairs)
        list(APPEND targets ${includes_of_${pair}})
    endforeach()
    set(candidates)
    foreach(pair IN LISTS pairs)
        if(NOT "${includes_of_${pair}}" STREQUAL "" AND pair IN_LIST targets)
            list(APPEND candidates ${pair})
        endif()
    endforeach()
    foreach(pair IN LISTS candidates)
        set(reached ${includes_of_${pair}})
        list(REMOVE_DUPLICATES reached)
        set(queue ${reached})
        while(queue)
            list(POP_FRONT queue next)
            foreach(further IN LISTS includes_of_${next})
                if(NOT further IN_LIST reached)
                    list(APPEND reached ${further})
                    list(APPEND queue ${further})
                endif()
            endforeach()
        endwhile()
        set(reached_from_${pair} ${reached})
    endforeach()

    get_property(allowed GLOBAL PROPERTY CORVANE_INCLUDE_CIRCLES_ALLOWED_IN_${library})
    set(found)
    set(seen)
    foreach(pair IN LISTS candidates)
        if(pair IN_LIST seen OR NOT pair IN_LIST reached_from_${pair})
            continue()
        endif()
        set(circle ${pair})
        foreach(other IN LISTS reached_from_${pair})
            if(NOT other STREQUAL pair AND pair IN_LIST reached_from_${other})
                list(APPEND circle ${other})
            endif()
        endforeach()
        list(APPEND seen ${circle})
        list(LENGTH circle width)
        if(width LESS 3)
            continue()
        endif()
        list(SORT circle)
        string(REPLACE ";" "," key "${circle}")
        list(APPEND found ${key})
        if(key IN_LIST allowed)
            continue()
        endif()
        set(includes)
        foreach(member IN LISTS circle)
            foreach(entry IN LISTS lines_of_${member})
                string(REPLACE "|" ";" entry "${entry}")
                list(GET entry 1 included)
                if(included IN_LIST circle)
                    list(GET entry 0 line)
                    list(APPEND includes "${line}")
                endif()
            endforeach()
        endforeach()
        list(JOIN circle ", " names)
        list(JOIN includes "\n  " shown)
        message(SEND_ERROR "an include circle spans ${width} file pairs of ${library} in ${shown_folder}/ (${names}): "
            "no more than two pairs may include each other, but in a circle that corvane_allow_include_circle names "
            "with its reason. The includes within it:\n  ${shown}")
    endforeach()
    foreach(key IN LISTS allowed)
        if(NOT key IN_LIST found)
            string(REPLACE "," ", " names "${key}")
            message(SEND_ERROR "corvane_allow_include_circle names a circle of ${library} over ${names}, "
                "which is not there: name the circle as it stands, or drop the allowance")
        endif()
    endforeach()
endfunction()
