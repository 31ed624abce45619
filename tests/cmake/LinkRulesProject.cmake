# Layers under the link rules, in the order base < model < views < app < log,
# with the model allowed to log although the log stands above it, and a tool
# outside the layers that stands on the base alone. BREAK adds a link that one
# rule refuses, or a rule that names nothing there is.
cmake_minimum_required(VERSION 3.25)
project(LinkRules LANGUAGES NONE)
include(${CORVANE_RULES})

set(layers base model views app log)
foreach(folder IN LISTS layers ITEMS tool)
    file(WRITE ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt "add_library(${folder} INTERFACE)\n")
    add_subdirectory(${folder})
endforeach()
add_library(widgets INTERFACE IMPORTED)
target_link_libraries(model INTERFACE base log)
target_link_libraries(views INTERFACE model widgets)
target_link_libraries(app INTERFACE views)
target_link_libraries(tool INTERFACE base widgets)

if(BREAK STREQUAL "upward")
    target_link_libraries(base INTERFACE log)
elseif(BREAK STREQUAL "cycle")
    target_link_libraries(log INTERFACE model)
elseif(BREAK STREQUAL "forbid")
    target_link_libraries(base INTERFACE widgets)
elseif(BREAK STREQUAL "restrict")
    target_link_libraries(tool INTERFACE model)
endif()

corvane_allow_link(FROM model TO log BECAUSE "the model logs through the library built beside the tool")
corvane_refuse_link_cycles()
corvane_check_layer_order(${layers})
corvane_forbid_link(FROM model TO widgets BECAUSE "the model runs without a widget")
corvane_restrict_links(FROM tool TO base BECAUSE "the tool stands on the base alone")
if(BREAK STREQUAL "unknown")
    corvane_forbid_link(FROM model TO nowhere BECAUSE "a rule about a folder that is gone")
endif()
