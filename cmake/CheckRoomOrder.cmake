# cmake -DFOLDER=path -DROOMS=room,room,... -P CheckRoomOrder.cmake
# The rooms of one folder library, listed in the direction of the arrows: a
# source or header of a room includes headers of its own room and of rooms
# listed before it, never of one listed after. The folder itself (the library's
# top and wiring) stands outside the order. Stops naming the first include
# against the order, with the room each side stands in.
string(REPLACE "," ";" rooms "${ROOMS}")
set(index 0)
foreach(room IN LISTS rooms)
    file(GLOB headers RELATIVE ${FOLDER}/${room} ${FOLDER}/${room}/*.h)
    foreach(header IN LISTS headers)
        set(room_of_${header} ${index})
    endforeach()
    math(EXPR index "${index} + 1")
endforeach()
set(index 0)
foreach(room IN LISTS rooms)
    file(GLOB files RELATIVE ${FOLDER} ${FOLDER}/${room}/*.h ${FOLDER}/${room}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${FOLDER}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
            get_filename_component(name "${included}" NAME)
            if(DEFINED room_of_${name} AND room_of_${name} GREATER index)
                list(GET rooms ${room_of_${name}} higher)
                message(FATAL_ERROR "${file} must not include ${included}: ${higher}/ stands above ${room}/ "
                    "in the order of the rooms (${ROOMS})")
            endif()
        endforeach()
    endforeach()
    math(EXPR index "${index} + 1")
endforeach()
