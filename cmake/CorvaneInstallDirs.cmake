# Where `cmake --install` puts each part. Paths that programs look for at run
# time (the Uninstaller, its script) are the full ones of the configured prefix.
include(GNUInstallDirs)

set(CORVANE_INSTALL_RESOURCES_DIR ${CMAKE_INSTALL_DATADIR}/corvane/Resources)
set(CORVANE_INSTALL_SCRIPTS_DIR ${CMAKE_INSTALL_LIBEXECDIR}/corvane)

set(CORVANE_UNINSTALL_SCRIPT ${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvane/uninstall.sh)
set(CORVANE_INSTALL_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/Corvane)
set(CORVANE_INSTALL_RESOURCES ${CMAKE_INSTALL_PREFIX}/${CORVANE_INSTALL_RESOURCES_DIR})
set(CORVANE_INSTALL_DESKTOP_ENTRY ${CMAKE_INSTALL_FULL_DATADIR}/applications/org.corvane.Corvane.desktop)
set(CORVANE_INSTALL_ICON ${CMAKE_INSTALL_FULL_DATADIR}/icons/hicolor/64x64/apps/corvane.png)
set(CORVANE_INSTALL_MIME_PACKAGE ${CMAKE_INSTALL_FULL_DATADIR}/mime/packages/corvane-board.xml)
set(CORVANE_INSTALL_DRIVER ${CMAKE_INSTALL_FULL_SBINDIR}/KV31Driver_v2)
# What tools/run-corvane puts outside the prefix: the daemon's udev rule and
# every user's unit of it, and, where a user opted in, the uinput rule and group.
set(CORVANE_DAEMON_RULE /etc/udev/rules.d/70-kv31driver.rules)
set(CORVANE_DAEMON_UNIT kv31driver.service)
set(CORVANE_USER_DAEMON_UNITS "/home/*/.config/systemd/user/kv31driver.service")
set(CORVANE_ROOT_DAEMON_UNIT "/root/.config/systemd/user/kv31driver.service")
set(CORVANE_UINPUT_RULE /etc/udev/rules.d/70-corvane-uinput.rules)
set(CORVANE_UINPUT_GROUP corvane-uinput)
# Not ours: the panel application of the boards' maker, and the users' own files.
set(CORVANE_PANEL_APPLICATION /opt/Merrowind)
set(CORVANE_USER_PREFERENCES "/home/*/.config/Corvane")
set(CORVANE_ROOT_PREFERENCES "/root/.config/Corvane")
