# The rules that hold the layers apart: which targets may link which. A broken
# rule stops the configuration and names the path of links that breaks it.
#
# A rule names its members as targets (corvane_app, Qt6::Widgets) or as folders
# of the source tree (Src/boards, tests): a folder stands for every target
# defined in it or below it. The rules that look at every target are called
# once all targets exist, at the end of the top CMakeLists.

# The target an alias stands for, else the name itself.
function(_corvane_real_target name out)
    set(real ${name})
    if(TARGET ${name})
        get_target_property(aliased ${name} ALIASED_TARGET)
        if(aliased)
            set(real ${aliased})
        endif()
    endif()
    set(${out} ${real} PARENT_SCOPE)
endfunction()

# The folder that defines target; empty for one from outside the project.
function(_corvane_target_folder target out)
    set(folder)
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported)
        get_target_property(folder ${target} SOURCE_DIR)
    endif()
    set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# Whether target is one of members: named there, or defined in one of its folders.
function(_corvane_is_member target members out)
    _corvane_real_target(${target} real)
    _corvane_target_folder(${real} folder)
    foreach(member IN LISTS members)
        _corvane_real_target(${member} real_member)
        set(root ${PROJECT_SOURCE_DIR}/${member})
        if(real STREQUAL real_member)
            set(${out} TRUE PARENT_SCOPE)
            return()
        elseif(folder AND IS_DIRECTORY ${root})
            cmake_path(IS_PREFIX root "${folder}" NORMALIZE under)
            if(under)
                set(${out} TRUE PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# The targets current links directly: its own links and its interface's (which
# hold a static library's private ones); generator expressions other than
# LINK_ONLY, and what is no target (system libraries, flags), are left out.
function(_corvane_direct_links current out)
    set(links)
    set(properties INTERFACE_LINK_LIBRARIES)
    get_target_property(imported ${current} IMPORTED)
    if(NOT imported)
        list(APPEND properties LINK_LIBRARIES)
    endif()
    foreach(property IN LISTS properties)
        get_target_property(entries ${current} ${property})
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" entry "${entry}")
            if(NOT entry MATCHES "^(\\$<|::@)" AND TARGET ${entry})
                _corvane_real_target(${entry} real)
                list(APPEND links ${real})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES links)
    set(${out} "${links}" PARENT_SCOPE)
endfunction()

# Whether candidate breaks the rule being checked: with MATCH when it is one of
# members; with MISS when it is one of ours, from another folder than own_folder
# and none of members.
function(_corvane_breaks candidate mode members own_folder out)
    _corvane_is_member(${candidate} "${members}" member)
    if(mode STREQUAL "MATCH")
        set(${out} ${member} PARENT_SCOPE)
        return()
    endif()
    _corvane_target_folder(${candidate} folder)
    if(member OR NOT folder OR folder STREQUAL own_folder)
        set(${out} FALSE PARENT_SCOPE)
    else()
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

# The path "a -> b -> c" of links from start to the first target it reaches,
# directly or not, that breaks the rule (see _corvane_breaks); empty when none.
function(_corvane_find_breach start mode members out)
    _corvane_real_target(${start} start)
    _corvane_target_folder(${start} own_folder)
    set(queue ${start})
    set(seen ${start})
    string(MAKE_C_IDENTIFIER ${start} key)
    set(path_${key} ${start})
    while(queue)
        list(POP_FRONT queue current)
        string(MAKE_C_IDENTIFIER ${current} current_key)
        _corvane_direct_links(${current} links)
        foreach(link IN LISTS links)
            if(link IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${link})
            string(MAKE_C_IDENTIFIER ${link} key)
            set(path_${key} "${path_${current_key}} -> ${link}")
            _corvane_breaks(${link} ${mode} "${members}" "${own_folder}" breaks)
            if(breaks)
                set(${out} "${path_${key}}" PARENT_SCOPE)
                return()
            endif()
            list(APPEND queue ${link})
        endforeach()
    endwhile()
    set(${out} "" PARENT_SCOPE)
endfunction()

# Every target the project defines, in every folder the build added.
function(_corvane_all_targets out)
    set(all)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND all ${targets})
        list(APPEND folders ${below})
    endwhile()
    set(${out} "${all}" PARENT_SCOPE)
endfunction()

# Stops the configuration when one of targets breaks the rule.
function(_corvane_check_rule targets mode members why)
    foreach(target IN LISTS targets)
        _corvane_find_breach(${target} ${mode} "${members}" path)
        if(path)
            string(REGEX REPLACE ".* -> " "" reached "${path}")
            message(FATAL_ERROR "${target} must not link ${reached} (${path}): ${why}")
        endif()
    endforeach()
endfunction()

# A rule that names what does not exist would hold nothing: it stops instead.
function(_corvane_require_members)
    foreach(member IN LISTS ARGN)
        if(NOT TARGET ${member} AND NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${member})
            message(FATAL_ERROR "a link rule names ${member}, which is neither a target nor a folder")
        endif()
    endforeach()
endfunction()

# The project's targets that are, or are not (EXCEPT), members.
function(_corvane_targets_of members mode out)
    _corvane_all_targets(all)
    set(chosen)
    foreach(target IN LISTS all)
        _corvane_is_member(${target} "${members}" member)
        if((member AND mode STREQUAL "ONLY") OR (NOT member AND mode STREQUAL "EXCEPT"))
            list(APPEND chosen ${target})
        endif()
    endforeach()
    set(${out} "${chosen}" PARENT_SCOPE)
endfunction()

# corvane_forbid_link(FROM member... TO member... BECAUSE why)
# No target of FROM links a target of TO, directly or through others.
function(corvane_forbid_link)
    cmake_parse_arguments(ARG "" "BECAUSE" "FROM;TO" ${ARGN})
    _corvane_require_members(${ARG_FROM} ${ARG_TO})
    _corvane_targets_of("${ARG_FROM}" ONLY targets)
    _corvane_check_rule("${targets}" MATCH "${ARG_TO}" "${ARG_BECAUSE}")
endfunction()

# corvane_restrict_links(FROM member... TO member... BECAUSE why)
# The targets of FROM link only targets of TO, of their own folder, and from
# outside the project (Qt, system libraries).
function(corvane_restrict_links)
    cmake_parse_arguments(ARG "" "BECAUSE" "FROM;TO" ${ARGN})
    _corvane_require_members(${ARG_FROM} ${ARG_TO})
    _corvane_targets_of("${ARG_FROM}" ONLY targets)
    _corvane_check_rule("${targets}" MISS "${ARG_TO}" "${ARG_BECAUSE}")
endfunction()

# corvane_link_only_from(target FROM member... BECAUSE why)
# Only the targets of FROM (and target itself) link target, directly or through others.
function(corvane_link_only_from guarded)
    cmake_parse_arguments(ARG "" "BECAUSE" "FROM" ${ARGN})
    _corvane_require_members(${guarded} ${ARG_FROM})
    _corvane_targets_of("${ARG_FROM};${guarded}" EXCEPT targets)
    _corvane_check_rule("${targets}" MATCH "${guarded}" "${ARG_BECAUSE}")
endfunction()
