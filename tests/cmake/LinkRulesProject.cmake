# Layers under the link rules: base < model < views < app, and a tool that
# stands on the base apart. BREAK adds a link that one rule refuses, or a rule
# that names nothing there is.
cmake_minimum_required(VERSION 3.25)
project(LinkRules LANGUAGES NONE)
include(${CORVANE_LINK_RULES})

foreach(folder IN ITEMS base model views app tool)
    add_subdirectory(${folder})
endforeach()
add_library(foreign INTERFACE IMPORTED)
add_library(helper INTERFACE)
target_link_libraries(model INTERFACE base)
target_link_libraries(views INTERFACE model)
target_link_libraries(app INTERFACE views helper)
target_link_libraries(tool INTERFACE base foreign)

if(BREAK STREQUAL "forbid")
    target_link_libraries(helper INTERFACE views)
    target_link_libraries(model INTERFACE helper)
elseif(BREAK STREQUAL "only")
    target_link_libraries(helper INTERFACE views)
elseif(BREAK STREQUAL "restrict")
    target_link_libraries(tool INTERFACE model)
endif()

corvane_forbid_link(FROM model TO views app BECAUSE "the model stands below the views")
corvane_link_only_from(views FROM app BECAUSE "only the application shows views")
corvane_restrict_links(FROM tool TO base BECAUSE "the tool stands on the base alone")
if(BREAK STREQUAL "unknown")
    corvane_forbid_link(FROM model TO nowhere BECAUSE "a rule about a folder that is gone")
endif()
