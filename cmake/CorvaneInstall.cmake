# The programs that `cmake --install` puts in place; each folder installs its
# own files beside them (resources, the uninstall script and its policy).
foreach(program Corvane loginlistctl Uninstaller)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
if(TARGET KV31Driver_v2)
    install(TARGETS KV31Driver_v2 RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
endif()
