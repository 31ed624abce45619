# cmake -DFOLDER=path -DROOMS=room,room,... -P CheckIncludeCircles.cmake
# No include circle of a folder library spans more than two file pairs. A pair
# is X.h with X.cpp, in the folder itself or in one of its rooms, and it
# includes another pair where one of its files includes the other's header. A
# class and the one it works hand in hand with may include each other; once a
# third pair joins the circle, none of them can be read, tested or moved
# without all the others. Stops naming the pairs of the first circle that is
# wider.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" rooms "${ROOMS}")
file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/*.h ${FOLDER}/*.cpp)
foreach(room IN LISTS rooms)
    file(GLOB room_files RELATIVE ${FOLDER} ${FOLDER}/${room}/*.h ${FOLDER}/${room}/*.cpp)
    list(APPEND files ${room_files})
endforeach()

set(pairs)
foreach(file IN LISTS files)
    string(REGEX REPLACE "\\.(h|cpp)$" "" pair "${file}")
    list(APPEND pairs ${pair})
    if(file MATCHES "\\.h$")
        get_filename_component(name "${file}" NAME)
        set(pair_of_${name} ${pair})
    endif()
endforeach()
list(REMOVE_DUPLICATES pairs)
list(SORT pairs)

foreach(file IN LISTS files)
    string(REGEX REPLACE "\\.(h|cpp)$" "" pair "${file}")
    file(STRINGS ${FOLDER}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
        get_filename_component(name "${included}" NAME)
        if(DEFINED pair_of_${name} AND NOT pair_of_${name} STREQUAL pair)
            list(APPEND includes_of_${pair} ${pair_of_${name}})
        endif()
    endforeach()
endforeach()

# What each pair reaches through its includes, one include after another.
foreach(pair IN LISTS pairs)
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

foreach(pair IN LISTS pairs)
    set(circle ${pair})
    foreach(other IN LISTS reached_from_${pair})
        if(NOT other STREQUAL pair AND pair IN_LIST reached_from_${other})
            list(APPEND circle ${other})
        endif()
    endforeach()
    list(LENGTH circle width)
    if(width GREATER 2)
        list(SORT circle)
        list(JOIN circle ", " names)
        message(FATAL_ERROR "an include circle spans ${width} file pairs (${names}): "
            "no more than two pairs may include each other")
    endif()
endforeach()
