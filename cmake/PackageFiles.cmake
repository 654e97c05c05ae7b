# Run by CPack on the files laid out for the Debian package, before it packs
# them. Debian keeps games in /usr/games: the game moves there from usr/bin
# (it finds its data from there alike, in /usr/share/tarvish beside the
# folder it is in). And it is stripped as Debian strips programs: the debug
# information and the symbols, and the compiler's notes that nothing reads.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${usr}/bin/tarvish)
  message(FATAL_ERROR "no game to move in ${usr}/bin")
endif()
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/tarvish ${usr}/games/tarvish)
file(GLOB left ${usr}/bin/*)
if(left)
  message(FATAL_ERROR "${usr}/bin holds more than the game: ${left}")
endif()
file(REMOVE_RECURSE ${usr}/bin)

execute_process(COMMAND ${CPACK_TARVISH_STRIP} --remove-section=.comment --remove-section=.note
                        ${usr}/games/tarvish RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CPACK_TARVISH_STRIP} failed on the game: ${status}")
endif()
