# The game files the program carries. By default the build makes stand-ins of the right
# sizes (resources/standins). A player who owns the real files can build with them:
#   -DTROBELIN_GAME_FILES_DIR=/path/holding/them
# with these names in that folder:
#   empires2-2.0.exe    Empires2.exe of version 2.0   (2,560,000 bytes)
#   empires2-2.0a.exe   Empires2.exe of version 2.0a  (2,555,904 bytes)
#   age.dll             the add-on library            (798,720 bytes)
# The marker on.ini ("onon") is always made by the build.
set(TROBELIN_GAME_FILES_DIR "" CACHE PATH "Folder holding your own game files")
option(TROBELIN_ALLOW_OTHER_SIZES "Accept own game files whose sizes differ from the known ones" OFF)

set(TROBELIN_PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payload)
set(TROBELIN_PAYLOAD_FILES
    ${TROBELIN_PAYLOAD_DIR}/TESTFILE.bin
    ${TROBELIN_PAYLOAD_DIR}/TESTFILE2.bin
    ${TROBELIN_PAYLOAD_DIR}/TESTFILE3.bin
    ${TROBELIN_PAYLOAD_DIR}/TESTFILE4.bin)

if(TROBELIN_GAME_FILES_DIR)
    # file name | entry | size
    set(own_files "empires2-2.0.exe|TESTFILE|2560000"
                  "empires2-2.0a.exe|TESTFILE2|2555904"
                  "age.dll|TESTFILE3|798720")
    foreach(row IN LISTS own_files)
        string(REPLACE "|" ";" entry "${row}")
        list(GET entry 0 file_name)
        list(GET entry 1 resource_name)
        list(GET entry 2 expected_size)
        set(source "${TROBELIN_GAME_FILES_DIR}/${file_name}")
        if(NOT EXISTS "${source}")
            message(FATAL_ERROR "Game file ${source} is missing (TROBELIN_GAME_FILES_DIR)")
        endif()
        file(SIZE "${source}" actual_size)
        if(NOT actual_size EQUAL expected_size AND NOT TROBELIN_ALLOW_OTHER_SIZES)
            message(FATAL_ERROR "Game file ${file_name}: expected ${expected_size} bytes, found ${actual_size}. "
                                "Set TROBELIN_ALLOW_OTHER_SIZES=ON to build with it anyway.")
        endif()
        configure_file("${source}" "${TROBELIN_PAYLOAD_DIR}/${resource_name}.bin" COPYONLY)
    endforeach()
    file(WRITE "${TROBELIN_PAYLOAD_DIR}/TESTFILE4.bin" "onon")
else()
    set(standins ${CMAKE_SOURCE_DIR}/resources/standins)
    add_custom_command(
        OUTPUT ${TROBELIN_PAYLOAD_FILES}
        COMMAND ${standins}/make-standins ${TROBELIN_PAYLOAD_DIR}
        DEPENDS ${standins}/make-standins ${standins}/game.c ${standins}/game.rc ${standins}/addon.c
        COMMENT "Building the game file stand-ins"
        VERBATIM)
endif()
add_custom_target(payload DEPENDS ${TROBELIN_PAYLOAD_FILES})
