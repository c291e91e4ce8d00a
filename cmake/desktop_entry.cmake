# Included by the install (programs/CMakeLists.txt, wince_install_program)
# with DESKTOP_PROGRAM, DESKTOP_NAME, DESKTOP_COMMENT, DESKTOP_ICON,
# DESKTOP_TEMPLATE and DESKTOP_ENTRY (where to make it) set: makes the
# program's menu entry, starting it where this install puts it, and installs
# it in share/applications.
set(DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/bin/${DESKTOP_PROGRAM}")
# A menu entry's command line: a percent sign is written twice, and a path
# with a space or a reserved character stands in double quotes, where the
# quote, backquote, dollar and backslash are escaped (a backslash twice over,
# as the entry's own strings escape it too).
string(REPLACE "%" "%%" DESKTOP_EXEC "${DESKTOP_EXEC}")
if(DESKTOP_EXEC MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\\\\\" DESKTOP_EXEC "${DESKTOP_EXEC}")
  string(REPLACE "\"" "\\\\\"" DESKTOP_EXEC "${DESKTOP_EXEC}")
  string(REPLACE "`" "\\\\`" DESKTOP_EXEC "${DESKTOP_EXEC}")
  string(REPLACE "$" "\\\\$" DESKTOP_EXEC "${DESKTOP_EXEC}")
  set(DESKTOP_EXEC "\"${DESKTOP_EXEC}\"")
endif()
configure_file(${DESKTOP_TEMPLATE} ${DESKTOP_ENTRY} @ONLY)
file(INSTALL ${DESKTOP_ENTRY} DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
