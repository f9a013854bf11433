# Shared build helpers. Each source folder is one static library named after its
# path (meeting/core -> meeting_core); each test executable carries the CTest label
# of the folder it tests.

set(ZT_WARNINGS -Wall -Wextra -Wno-unused-parameter)

function(zt_target_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# zt_folder_library(<folder> [LIBS ...]) - a static library from every source in the folder.
function(zt_folder_library folder)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  zt_target_name(${folder} target)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c
    ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.(c|cpp)$")
  if(NOT compiled)
    # A folder with headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  # A header added to the folder must reach moc without a clean build.
  set_property(TARGET ${target} PROPERTY AUTOGEN_TARGET_DEPENDS ${sources})
  target_compile_options(${target} PRIVATE ${ZT_WARNINGS})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# zt_add_test(<name> LABEL <folder> SOURCES ... [LIBS ...] [EXTRA_LABELS ...] [OWN_DISPLAY]
#             [OWN_SOUND_SERVER])
# OWN_DISPLAY runs the test on an X server of its own (scripts/with-own-display.sh): for
# tests that read the screen, move the pointer, inject keys or wait for activation.
# OWN_SOUND_SERVER gives it a sound server of its own (scripts/with-own-sound-server.sh):
# for tests that set the server's volumes.
function(zt_add_test name)
  cmake_parse_arguments(ARG "OWN_DISPLAY;OWN_SOUND_SERVER" "LABEL;TIMEOUT" "SOURCES;LIBS;EXTRA_LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zt_testsupport GTest::gtest GTest::gmock)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(command $<TARGET_FILE:${name}>)
  if(ARG_OWN_SOUND_SERVER)
    list(PREPEND command bash ${CMAKE_SOURCE_DIR}/scripts/with-own-sound-server.sh)
  endif()
  if(ARG_OWN_DISPLAY)
    list(PREPEND command bash ${CMAKE_SOURCE_DIR}/scripts/with-own-display.sh)
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABEL};${ARG_EXTRA_LABELS}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zt_folder_tests(<folder> [LABEL <label>] [LIBS ...] [OWN_DISPLAY <base> ...]
#                 [OWN_SOUND_SERVER <base> ...]) - one test executable per *_test.cpp in the
# current folder. LABEL defaults to the folder; the sub-folders of one library family
# (meeting/core/*) share their family's label. The tests named (file names without
# extension) in OWN_DISPLAY get an X server of their own, in OWN_SOUND_SERVER a sound
# server of their own.
function(zt_folder_tests folder)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS;EXTRA_LABELS;OWN_DISPLAY;OWN_SOUND_SERVER" ${ARGN})
  zt_target_name(${folder} prefix)
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${folder})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    set(own)
    if(base IN_LIST ARG_OWN_DISPLAY)
      list(APPEND own OWN_DISPLAY)
    endif()
    if(base IN_LIST ARG_OWN_SOUND_SERVER)
      list(APPEND own OWN_SOUND_SERVER)
    endif()
    zt_add_test(test_${prefix}_${base} LABEL ${ARG_LABEL} SOURCES ${src}
      LIBS ${ARG_LIBS} EXTRA_LABELS ${ARG_EXTRA_LABELS} ${own})
  endforeach()
endfunction()

# Every target <target> links, directly or through the libraries it links, into <out>.
# Link-only wrappers are looked through; other generator expressions are skipped.
function(zt_linked_targets target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    set(links "")
    get_target_property(type ${current} TYPE)
    # The target's own private links count; a linked library's private ones only reach
    # further as link-only entries of its interface (static libraries).
    if(current STREQUAL target AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(item IN LISTS links)
      if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(item ${CMAKE_MATCH_1})
      endif()
      if(NOT item MATCHES "^\\$<")
        list(APPEND queue ${item})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# zt_forbid_links(TARGETS ... FORBIDDEN ...) - stops the configure when one of the targets
# links a forbidden library, directly or through another library. Call it once every
# folder is added, so that the links of libraries defined later are known.
function(zt_forbid_links)
  cmake_parse_arguments(ARG "" "" "TARGETS;FORBIDDEN" ${ARGN})
  foreach(target IN LISTS ARG_TARGETS)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "zt_forbid_links: no target ${target}")
    endif()
    zt_linked_targets(${target} linked)
    foreach(forbidden IN LISTS ARG_FORBIDDEN)
      if(forbidden IN_LIST linked)
        message(FATAL_ERROR "${target} must not link ${forbidden} (directly or through another library)")
      endif()
    endforeach()
  endforeach()
endfunction()

# zt_add_fuzzer(<name> LABEL <folder> SOURCES ... [LIBS ...] CORPUS <seed folder>)
# A libFuzzer harness (defines LLVMFuzzerTestOneInput). With ZT_FUZZ and clang it is a
# fuzzer, run by scripts/fuzz.sh; otherwise it is linked with a replay main. Either way
# ctest runs it once over its seed corpus, under the label of the folder it tests.
function(zt_add_fuzzer name)
  cmake_parse_arguments(ARG "" "LABEL;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(ZT_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name} COMMAND ${name} -runs=0 ${ARG_CORPUS})
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp)
    add_test(NAME ${name} COMMAND ${name} ${ARG_CORPUS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL};fuzz" TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  zt_register_fuzzer(${name} CORPUS ${ARG_CORPUS})
endfunction()

# zt_register_fuzzer(<target> [CORPUS <seed folder>]) - lists a libFuzzer program for
# scripts/fuzz.sh and the "zt_fuzzers" target (harnesses built by hand in a fuzz build).
function(zt_register_fuzzer target)
  cmake_parse_arguments(ARG "" "CORPUS" "" ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS "-")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZT_FUZZERS "${target}=${ARG_CORPUS}")
endfunction()
