# Shared build settings and helpers.

# Build folder layout: build/<preset> for each preset; the assembled game
# tree is build/game, the test game tree build/win32/testgame.
get_filename_component(GAMECFG_BUILD_ROOT "${CMAKE_BINARY_DIR}/.." ABSOLUTE)
set(GAME_DIR "${GAMECFG_BUILD_ROOT}/game" CACHE PATH "Where the game tree is assembled")
set(TEST_GAME_DIR "${CMAKE_BINARY_DIR}/testgame")

add_compile_options(-Wall -Wextra)

# The build does not depend on its folder: assertion boxes name a unit as
# "Source/controls.cpp" (not the build machine's path), and PE files carry
# no link time, so two builds of one commit give the same game tree.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>")
if(WIN32)
    add_link_options(-Wl,--no-insert-timestamp)
endif()

if(GAMECFG_SANITIZE AND NOT WIN32)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Copies a built target into the shipped game tree, stripped of its debug
# information, and unstripped into the test game tree (which has the same
# shape plus the test programs and doubles). The build folder keeps the
# unstripped original for debugging.
function(gamecfg_ship target subdir)
    set_property(GLOBAL APPEND PROPERTY GAMECFG_GAME_TREE_TARGETS ${target})
    if(CMAKE_STRIP)
        # strip stamps a PE file with the time unless SOURCE_DATE_EPOCH says
        # otherwise; 0 is what the link wrote.
        set(to_game_tree ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_STRIP} --strip-all -o "${GAME_DIR}/${subdir}/$<TARGET_FILE_NAME:${target}>" $<TARGET_FILE:${target}>)
    else()
        set(to_game_tree ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> "${GAME_DIR}/${subdir}/")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory "${GAME_DIR}/${subdir}" "${TEST_GAME_DIR}/${subdir}"
        COMMAND ${to_game_tree}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${target}> "${TEST_GAME_DIR}/${subdir}/")
endfunction()

# GCC for mingw-w64 links default-manifest.o into every executable when the
# toolchain has that file (its driver rule "endfile" holds
# %{!shared:%:if-exists(default-manifest.o%s)}); MSYS2's toolchain has it,
# and its manifest requests the execution level asInvoker, which turns
# registry virtualization off. A rule file that restates GCC's own endfile
# rule without that object keeps such a manifest out of a target.
if(WIN32 AND CMAKE_C_COMPILER_ID STREQUAL "GNU")
    execute_process(COMMAND ${CMAKE_C_COMPILER} -dumpspecs OUTPUT_VARIABLE gamecfg_driver_rules)
    string(REGEX MATCH "\\*endfile:\n[^\n]*" gamecfg_endfile "${gamecfg_driver_rules}")
    string(REPLACE "%{!shared:%:if-exists(default-manifest.o%s)}" "" gamecfg_bare_endfile "${gamecfg_endfile}")
    if(NOT gamecfg_bare_endfile STREQUAL gamecfg_endfile)
        set(GAMECFG_NO_MANIFEST_RULES "${CMAKE_BINARY_DIR}/no-default-manifest.rules")
        file(WRITE "${GAMECFG_NO_MANIFEST_RULES}" "${gamecfg_bare_endfile}\n\n")
    endif()
endif()

function(gamecfg_without_default_manifest target)
    if(GAMECFG_NO_MANIFEST_RULES)
        target_link_options(${target} PRIVATE "-specs=${GAMECFG_NO_MANIFEST_RULES}")
    endif()
endfunction()

# Fails the build of an executable that carries an execution-level manifest
# or imports a library that Windows would search beside it.
function(gamecfg_check_pe target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DPE_FILE=$<TARGET_FILE:${target}> -P "${CMAKE_SOURCE_DIR}/cmake/check_pe.cmake"
        VERBATIM)
endfunction()

# Copies a source file into both trees.
function(gamecfg_ship_file file subdir)
    get_filename_component(name "${file}" NAME)
    add_custom_command(OUTPUT "${GAME_DIR}/${subdir}/${name}" "${TEST_GAME_DIR}/${subdir}/${name}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${GAME_DIR}/${subdir}" "${TEST_GAME_DIR}/${subdir}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${GAME_DIR}/${subdir}/"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${TEST_GAME_DIR}/${subdir}/"
        DEPENDS "${file}")
    string(MAKE_C_IDENTIFIER "ship_${subdir}_${name}" tgt)
    add_custom_target(${tgt} ALL DEPENDS "${GAME_DIR}/${subdir}/${name}" "${TEST_GAME_DIR}/${subdir}/${name}")
    set_property(GLOBAL APPEND PROPERTY GAMECFG_GAME_TREE_TARGETS ${tgt})
endfunction()

# Adds every sub-folder of dir that has a CMakeLists.txt.
function(gamecfg_add_subdirs dir)
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS "${dir}/*")
    list(SORT entries)
    foreach(entry ${entries})
        get_filename_component(leaf "${entry}" NAME)
        if(IS_DIRECTORY "${entry}" AND EXISTS "${entry}/CMakeLists.txt" AND NOT leaf STREQUAL "support")
            # A folder outside the caller's tree (tests/doubles from tests/win)
            # needs a binary folder of its own.
            file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${entry}")
            add_subdirectory("${entry}" "${CMAKE_BINARY_DIR}/${relative}")
        endif()
    endforeach()
endfunction()

# GoogleTest from the sources that Debian's googletest package ships.
macro(gamecfg_use_googletest)
    if(NOT TARGET gtest)
        set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    endif()
endmacro()

# The language table, Source/language_table.h, as the build needs it, in
# its order: GAMECFG_LANGUAGE_CODES (the string library of each is
# str_<code>), GAMECFG_LANGUAGE_FLAGS (their flag pictures, without
# ".bmp") and GAMECFG_LANGUAGE_LOCALES.
set(GAMECFG_LANGUAGE_TABLE "${CMAKE_SOURCE_DIR}/Source/language_table.h")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${GAMECFG_LANGUAGE_TABLE}")
file(READ "${GAMECFG_LANGUAGE_TABLE}" gamecfg_language_text)
# Backslashes (line continuations, escapes in the names) mean nothing here
# and would escape CMake's list separators.
string(REPLACE "\\" "" gamecfg_language_text "${gamecfg_language_text}")
string(REGEX MATCHALL "\n *ROW\\([^\n]*" gamecfg_language_rows "${gamecfg_language_text}")
set(GAMECFG_LANGUAGE_CODES "")
set(GAMECFG_LANGUAGE_FLAGS "")
set(GAMECFG_LANGUAGE_LOCALES "")
foreach(row IN LISTS gamecfg_language_rows)
    string(STRIP "${row}" row)
    if(NOT row MATCHES "^ROW\\(([a-z]+), *[A-Z0-9_]+, *\"([a-z0-9_]+)\\.bmp\", .*, *\"([a-z]+_[A-Z]+)\"\\)$")
        message(FATAL_ERROR "Source/language_table.h: the build cannot read the row\n  ${row}\n"
                            "A row is ROW(code, flag id, \"picture.bmp\", \"name\", lang_id, uk, \"locale\") on one line.")
    endif()
    list(APPEND GAMECFG_LANGUAGE_CODES ${CMAKE_MATCH_1})
    list(APPEND GAMECFG_LANGUAGE_FLAGS ${CMAKE_MATCH_2})
    list(APPEND GAMECFG_LANGUAGE_LOCALES ${CMAKE_MATCH_3})
endforeach()
if(NOT GAMECFG_LANGUAGE_CODES)
    message(FATAL_ERROR "Source/language_table.h: no language rows found")
endif()
