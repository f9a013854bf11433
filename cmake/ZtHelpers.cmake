# Shared build helpers. Each source folder is one static library named after its
# path (meeting/core -> meeting_core); each test executable carries the CTest label
# of the folder it tests.

set(ZT_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Compile options of the test programs' own code (tests, fuzz replays); the libraries
# they exercise, the test servers, the scenario clients (which send camera and screen
# pictures of their own in real time) and the benchmarks keep the preset's optimisation.
# The ci preset compiles them with -O0: 5-10% cheaper with GCC.
set(ZT_TEST_PROGRAM_OPTIONS "" CACHE STRING "Compile options added to the test programs")

# Sources of a library compile in batches: one generated file per batch includes several
# sources, so the heavy headers every source includes (Qt, Ice, the generated protocol
# headers, the standard library) are parsed once per batch instead of once per source,
# which is most of a cold build's cost. The batch files name the sources by paths relative
# to themselves, so the same file in another checkout hits the compiler cache. 1 compiles
# each source alone.
set(ZT_UNITY_BATCH 8 CACHE STRING "Sources per compiled batch of a library (1: each source alone)")

# zt_unity_batches(<target> [ALONE <regex>...] [X11_LAST]) - compiles the target's C++
# sources in batches of ZT_UNITY_BATCH. Sources matching an ALONE pattern, sources that
# include X11 headers, generated sources and C sources compile alone. With X11_LAST (the
# test programs) a source that includes X11 headers ends a batch instead, one to a batch,
# after the batch's moc code; one that includes only X11's key symbols batches like any
# other.
function(zt_unity_batches target)
  cmake_parse_arguments(ARG "X11_LAST" "" "ALONE" ${ARGN})
  if(ZT_UNITY_BATCH LESS_EQUAL 1)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  # Tests sharing a program may name the same helper source.
  list(REMOVE_DUPLICATES sources)
  set(batchable)
  set(x11Sources)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(generated ${abs} GENERATED)
    if(generated)
      continue()
    endif()
    set(alone FALSE)
    foreach(pattern IN LISTS ARG_ALONE)
      if(abs MATCHES "${pattern}")
        set(alone TRUE)
      endif()
    endforeach()
    if(alone)
      continue()
    endif()
    # X11's headers define None, Bool, Status, Success... as macros, which break the
    # sources after them: a source that includes them compiles alone, or last in a batch.
    # The key symbols (X11/keysym.h) are only XK_ names.
    file(STRINGS ${abs} x11 REGEX "^[ \t]*#[ \t]*include[ \t]*<X11/")
    if(ARG_X11_LAST)
      list(FILTER x11 EXCLUDE REGEX "<X11/keysym(def)?\\.h>")
    endif()
    if(NOT x11)
      list(APPEND batchable ${abs})
    elseif(ARG_X11_LAST)
      list(APPEND x11Sources ${abs})
    endif()
  endforeach()
  list(LENGTH batchable count)
  list(LENGTH x11Sources x11Count)
  if(count EQUAL 0 OR (count EQUAL 1 AND x11Count EQUAL 0))
    return()
  endif()
  list(SORT batchable)
  list(SORT x11Sources)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  # batch_<n> holds the includes of batch n; <last> is the last batch's n.
  set(last 0)
  set(batch_0 "")
  set(inBatch 0)
  foreach(abs IN LISTS batchable)
    if(inBatch EQUAL ZT_UNITY_BATCH)
      math(EXPR last "${last} + 1")
      set(batch_${last} "")
      set(inBatch 0)
    endif()
    file(RELATIVE_PATH rel ${dir} ${abs})
    string(APPEND batch_${last} "#include \"${rel}\"\n")
    math(EXPR inBatch "${inBatch} + 1")
  endforeach()
  # The moc code of the target's headers compiles in the last batch, which has already
  # parsed what those headers include, instead of in a unit of its own that parses it
  # all again.
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    set(mocs ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp)
    file(RELATIVE_PATH rel ${dir} ${mocs})
    string(APPEND batch_${last} "#include \"${rel}\"\n")
    set_source_files_properties(${mocs} PROPERTIES GENERATED ON HEADER_FILE_ONLY ON)
  endif()
  # One X11 source ends each batch; those left over compile alone.
  set(joined)
  set(index 0)
  foreach(abs IN LISTS x11Sources)
    if(index GREATER last)
      break()
    endif()
    file(RELATIVE_PATH rel ${dir} ${abs})
    string(APPEND batch_${index} "#include \"${rel}\"\n")
    list(APPEND joined ${abs})
    math(EXPR index "${index} + 1")
  endforeach()
  set(batchFiles)
  foreach(index RANGE ${last})
    file(CONFIGURE OUTPUT ${dir}/batch_${index}.cpp CONTENT "${batch_${index}}" @ONLY)
    list(APPEND batchFiles ${dir}/batch_${index}.cpp)
  endforeach()
  # The sources stay in the target (for moc and the IDE) without compiling on their own.
  set_source_files_properties(${batchable} ${joined} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${batchFiles})
  # A batch includes its sources by relative path; their own includes resolve as before.
  set_source_files_properties(${batchFiles} PROPERTIES SKIP_AUTOGEN ON)
endfunction()

function(zt_target_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# zt_folder_library(<folder> [LIBS ...] [EXCLUDE <regex>...] [ALONE <regex>...] [NO_BATCH]) -
# a static library from every source in the folder, compiled in batches (zt_unity_batches;
# ALONE names sources that compile on their own). NO_BATCH compiles each source alone: a
# program links only the objects it uses, so the small programs (the launcher, the printer
# manager, the backend that starts as root) do not pull in what a batch's other sources need.
function(zt_folder_library folder)
  cmake_parse_arguments(ARG "NO_BATCH" "" "LIBS;EXCLUDE;ALONE" ${ARGN})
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
  if(NOT ARG_NO_BATCH)
    zt_unity_batches(${target} ALONE ${ARG_ALONE})
  endif()
endfunction()

# zt_add_test(<name> LABEL <folder> SOURCES ... [LIBS ...] [EXTRA_LABELS ...] [OWN_DISPLAY]
#             [OWN_SOUND_SERVER] [TIMEOUT <s>] [PROGRAM <program>])
# OWN_DISPLAY runs the test on an X server of its own (scripts/with-own-display.sh): for
# tests that read the screen, move the pointer, inject keys or wait for activation.
# OWN_SOUND_SERVER gives it a sound server of its own (scripts/with-own-sound-server.sh):
# for tests that set the server's volumes.
# PROGRAM builds the test into a program shared with the other tests naming it (created by
# the first, compiled in batches): the test runs it on the suites its sources define. Its
# sources, libraries, definitions (target_compile_definitions on the program) and
# dependencies join the program's; a source defining no suite, its own main or global
# test environment, a Q_OBJECT without its moc code included ("<file name>.moc"), or a
# suite another test of the program defines, is refused.
function(zt_add_test name)
  cmake_parse_arguments(ARG "OWN_DISPLAY;OWN_SOUND_SERVER" "LABEL;TIMEOUT;PROGRAM" "SOURCES;LIBS;EXTRA_LABELS" ${ARGN})
  set(pass)
  foreach(flag OWN_DISPLAY OWN_SOUND_SERVER)
    if(ARG_${flag})
      list(APPEND pass ${flag})
    endif()
  endforeach()
  if(ARG_TIMEOUT)
    list(APPEND pass TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(NOT ARG_PROGRAM)
    zt_test_executable(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    zt_register_test(${name} ${name} LABEL ${ARG_LABEL} EXTRA_LABELS ${ARG_EXTRA_LABELS} ${pass})
    return()
  endif()
  set(suites)
  foreach(src IN LISTS ARG_SOURCES)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    zt_test_suites(${abs} found shareable)
    if(NOT shareable)
      message(FATAL_ERROR "${name}: ${src} cannot share the program ${ARG_PROGRAM} (its own main or global test environment, or a Q_OBJECT without its moc code included)")
    endif()
    list(APPEND suites ${found})
  endforeach()
  if(NOT suites)
    message(FATAL_ERROR "${name}: its sources define no test suite to run in ${ARG_PROGRAM}")
  endif()
  get_property(taken GLOBAL PROPERTY ZT_PROGRAM_SUITES_${ARG_PROGRAM})
  foreach(suite IN LISTS suites)
    if(suite IN_LIST taken)
      message(FATAL_ERROR "${name}: the suite ${suite} is defined by another test of ${ARG_PROGRAM}")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ZT_PROGRAM_SUITES_${ARG_PROGRAM} ${suites})
  if(NOT TARGET ${ARG_PROGRAM})
    zt_test_executable(${ARG_PROGRAM} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${ARG_PROGRAM} PRIVATE -Wno-subobject-linkage)
    endif()
    # Batched once every test of the folder has added its sources.
    # (A deferred call reads its arguments when it runs: the name goes in as text.)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zt_unity_batches [[${ARG_PROGRAM}]] X11_LAST)")
  else()
    target_sources(${ARG_PROGRAM} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${ARG_PROGRAM} PRIVATE ${ARG_LIBS})
  endif()
  zt_suite_filter(filter ${suites})
  zt_register_test(${name} ${ARG_PROGRAM} ARGS "--gtest_filter=${filter}" LABEL ${ARG_LABEL}
    EXTRA_LABELS ${ARG_EXTRA_LABELS} ${pass})
endfunction()

# zt_test_suites(<file> <suites var> <shareable var>) - the GoogleTest suites the file
# defines, and whether it can share a program with other test files (no main or global
# test environment of its own, and a Q_OBJECT of its own only with its moc code included:
# "<file name>.moc", which a batch finds on the program's include path as the file alone
# does). A changed file configures again.
function(zt_test_suites src suitesVar shareableVar)
  file(READ ${src} text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t\r\n]*[A-Za-z_0-9]+[ \t\r\n]*,"
    hits "${text}")
  set(suites)
  foreach(hit IN LISTS hits)
    string(REGEX REPLACE "^[A-Z_]+\\([ \t\r\n]*([A-Za-z_0-9]+).*$" "\\1" suite "${hit}")
    list(APPEND suites ${suite})
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(shareable TRUE)
  if(text MATCHES "AddGlobalTestEnvironment|int main[ ]*\\(")
    set(shareable FALSE)
  endif()
  get_filename_component(base ${src} NAME_WE)
  if(text MATCHES "Q_OBJECT" AND NOT text MATCHES "#[ \t]*include[ \t]*\"${base}\\.moc\"")
    set(shareable FALSE)
  endif()
  set(${suitesVar} ${suites} PARENT_SCOPE)
  set(${shareableVar} ${shareable} PARENT_SCOPE)
endfunction()

# zt_suite_filter(<out var> <suite>...) - the --gtest_filter of plain, parameterised
# (<prefix>/<suite>.<name>) and typed (<suite>/<n>.<name>) tests of the suites.
function(zt_suite_filter out)
  set(filter)
  foreach(suite IN LISTS ARGN)
    list(APPEND filter "${suite}.*" "*/${suite}.*" "${suite}/*")
  endforeach()
  list(JOIN filter ":" filter)
  set(${out} "${filter}" PARENT_SCOPE)
endfunction()

# zt_test_executable(<name> SOURCES ... [LIBS ...]) - a test program with the shared main.
function(zt_test_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZT_WARNINGS} ${ZT_TEST_PROGRAM_OPTIONS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zt_testsupport GTest::gtest GTest::gmock)
endfunction()

# zt_register_test(<test name> <executable target> LABEL <folder> [ARGS ...] [EXTRA_LABELS ...]
#                  [OWN_DISPLAY] [OWN_SOUND_SERVER] [TIMEOUT <s>]) - a CTest test running the
# executable with the arguments. Every test gets an instance block of its own (the one
# the meeting runs, their "-stop" and the updater claim their slots in), so that no test
# ends or unlists a meeting run of the user's, nor one of another test running beside it.
function(zt_register_test name exe)
  cmake_parse_arguments(ARG "OWN_DISPLAY;OWN_SOUND_SERVER" "LABEL;TIMEOUT" "ARGS;EXTRA_LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(command $<TARGET_FILE:${exe}> ${ARG_ARGS})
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
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZENTOR_INSTANCE_BLOCK=zt-ctest-${name}")
endfunction()

# zt_folder_tests(<folder> [LABEL <label>] [LIBS ...] [OWN_DISPLAY <base> ...]
#                 [OWN_SOUND_SERVER <base> ...] [SEPARATE <base> ...]) - a CTest test per
# *_test.cpp in the current folder, named test_<folder>_<base>. LABEL defaults to the
# folder; the sub-folders of one library family (meeting/core/*) share their family's
# label. The tests named (file names without extension) in OWN_DISPLAY get an X server of
# their own, in OWN_SOUND_SERVER a sound server of their own.
# The folder's tests build into one program, tests_<folder>, compiled in batches
# (zt_unity_batches); each CTest test runs it, in a process of its own, on the test suites
# its file defines (--gtest_filter). A file whose program the folder changes afterwards
# (its own definitions, links, dependencies: name it in SEPARATE), a file with a main or
# a global test environment of its own or a Q_OBJECT without its moc code included, or
# one sharing a suite name with another file is built into a program of its own,
# test_<folder>_<base>, as are all of them when ZT_UNITY_BATCH is 1. With SEPARATE_SHARED
# the files named in SEPARATE share one second program instead, tests_<folder>_separate
# (zt_add_test's PROGRAM), which the folder then changes for all of them.
function(zt_folder_tests folder)
  cmake_parse_arguments(ARG "SEPARATE_SHARED" "LABEL" "LIBS;EXTRA_LABELS;OWN_DISPLAY;OWN_SOUND_SERVER;SEPARATE" ${ARGN})
  zt_target_name(${folder} prefix)
  if(NOT ARG_LABEL)
    set(ARG_LABEL ${folder})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(shared)
  if(ARG_SEPARATE_SHARED)
    set(shared SEPARATE_SHARED)
  endif()
  zt_test_group(${prefix} LABEL ${ARG_LABEL} SOURCES ${tests} LIBS ${ARG_LIBS} EXTRA_LABELS ${ARG_EXTRA_LABELS}
    OWN_DISPLAY ${ARG_OWN_DISPLAY} OWN_SOUND_SERVER ${ARG_OWN_SOUND_SERVER} SEPARATE ${ARG_SEPARATE} ${shared})
endfunction()

# zt_test_group(<prefix> LABEL <label> SOURCES <*_test.cpp>... [LIBS ...] [EXTRA_LABELS ...]
#               [OWN_DISPLAY <base> ...] [OWN_SOUND_SERVER <base> ...] [SEPARATE <base> ...]
#               [SEPARATE_SHARED])
# - what zt_folder_tests does, for a chosen list of test files: CTest tests
# test_<prefix>_<base> of one program tests_<prefix> (or of programs of their own).
function(zt_test_group prefix)
  cmake_parse_arguments(ARG "SEPARATE_SHARED" "LABEL" "SOURCES;LIBS;EXTRA_LABELS;OWN_DISPLAY;OWN_SOUND_SERVER;SEPARATE" ${ARGN})
  set(tests ${ARG_SOURCES})
  set(shared)
  set(single)
  set(sharedSuites)
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    # The suites a file defines choose its tests.
    zt_test_suites(${src} suites shareable)
    set(shareable_${base} ${shareable})
    set(alone FALSE)
    if(ZT_UNITY_BATCH LESS_EQUAL 1 OR base IN_LIST ARG_SEPARATE OR NOT suites OR NOT shareable)
      set(alone TRUE)
    endif()
    foreach(suite IN LISTS suites)
      if(suite IN_LIST sharedSuites)
        set(alone TRUE)
      endif()
    endforeach()
    set(own)
    if(base IN_LIST ARG_OWN_DISPLAY)
      list(APPEND own OWN_DISPLAY)
    endif()
    if(base IN_LIST ARG_OWN_SOUND_SERVER)
      list(APPEND own OWN_SOUND_SERVER)
    endif()
    set(own_${base} ${own})
    if(alone)
      list(APPEND single ${src})
      continue()
    endif()
    list(APPEND shared ${src})
    list(APPEND sharedSuites ${suites})
    zt_suite_filter(filter_${base} ${suites})
  endforeach()
  list(LENGTH shared sharedCount)
  if(sharedCount LESS 2)
    list(APPEND single ${shared})
    set(shared)
  endif()
  foreach(src IN LISTS single)
    get_filename_component(base ${src} NAME_WE)
    set(program)
    # Also with ZT_UNITY_BATCH 1: the folder's commands name the program.
    if(ARG_SEPARATE_SHARED AND base IN_LIST ARG_SEPARATE AND shareable_${base})
      set(program PROGRAM tests_${prefix}_separate)
    endif()
    zt_add_test(test_${prefix}_${base} LABEL ${ARG_LABEL} SOURCES ${src}
      LIBS ${ARG_LIBS} EXTRA_LABELS ${ARG_EXTRA_LABELS} ${own_${base}} ${program})
  endforeach()
  if(NOT shared)
    return()
  endif()
  set(exe tests_${prefix})
  zt_test_executable(${exe} SOURCES ${shared} LIBS ${ARG_LIBS})
  zt_unity_batches(${exe} X11_LAST)
  # A test file included by a batch counts as a header to GCC, which then warns about the
  # fixtures of its anonymous namespace that its tests derive from.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
  endif()
  foreach(src IN LISTS shared)
    get_filename_component(base ${src} NAME_WE)
    zt_register_test(test_${prefix}_${base} ${exe} ARGS "--gtest_filter=${filter_${base}}" LABEL ${ARG_LABEL}
      EXTRA_LABELS ${ARG_EXTRA_LABELS} ${own_${base}})
  endforeach()
endfunction()

# zt_folder_test_programs(<folder> <out>) - the programs zt_folder_tests built for the
# folder's tests (the shared one and those of their own), for dependencies they all need.
function(zt_folder_test_programs folder out)
  zt_target_name(${folder} prefix)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(programs)
  foreach(candidate IN ITEMS tests_${prefix} LISTS tests)
    if(candidate MATCHES "\\.cpp$")
      get_filename_component(base ${candidate} NAME_WE)
      set(candidate test_${prefix}_${base})
    endif()
    if(TARGET ${candidate})
      list(APPEND programs ${candidate})
    endif()
  endforeach()
  set(${out} ${programs} PARENT_SCOPE)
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

# The targets <target> names in its own link lists, aliases resolved, into <out>.
function(zt_own_links target out)
  set(links "")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  set(own "")
  foreach(item IN LISTS links)
    if(item MATCHES "^\\$<LINK_ONLY:(.+)>$")
      set(item ${CMAKE_MATCH_1})
    endif()
    if(TARGET ${item})
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
    endif()
    list(APPEND own ${item})
  endforeach()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# zt_forbid_links(TARGETS ... FORBIDDEN ... [DIRECT]) - stops the configure when one of the
# targets links a forbidden library, directly or through another library; with DIRECT only
# when the target names it in its own links (it may still reach it through a library that
# wraps it). Call it once every folder is added, so that the links of libraries defined
# later are known.
function(zt_forbid_links)
  cmake_parse_arguments(ARG "DIRECT" "" "TARGETS;FORBIDDEN" ${ARGN})
  foreach(target IN LISTS ARG_TARGETS)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "zt_forbid_links: no target ${target}")
    endif()
    if(ARG_DIRECT)
      zt_own_links(${target} linked)
    else()
      zt_linked_targets(${target} linked)
    endif()
    foreach(forbidden IN LISTS ARG_FORBIDDEN)
      if(forbidden IN_LIST linked)
        if(ARG_DIRECT)
          message(FATAL_ERROR "${target} must not link ${forbidden} itself")
        endif()
        message(FATAL_ERROR "${target} must not link ${forbidden} (directly or through another library)")
      endif()
    endforeach()
  endforeach()
endfunction()

# zt_forbid_includes(FOLDER <folder> FORBIDDEN <prefix>...) - stops the configure when a
# source or header under the folder includes a header under one of the prefixes ("docconv/"):
# a header-only include would pass the link rule unseen.
function(zt_forbid_includes)
  cmake_parse_arguments(ARG "" "FOLDER" "FORBIDDEN" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.cpp
    ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(prefix IN LISTS ARG_FORBIDDEN)
      foreach(line IN LISTS includes)
        if(line MATCHES "\"${prefix}")
          file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
          message(FATAL_ERROR "${rel} must not include a header under ${prefix}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# zt_check_meeting_floors() - the meeting library's floors run one way. The core
# (meeting/core and the folders below it) stands below the shared widgets (meeting/widgets)
# and neither links nor includes them; what the core needs of a window, the window's
# factory hands it. The shared widgets stand below the module interfaces and the features:
# they link and include only the core's base and settings, and take what they need of the
# run through their peers (meeting/widgets/WidgetPeers.h). Call it once every folder of
# ZT_SOURCE_FOLDERS is added.
function(zt_check_meeting_floors)
  set(core "")
  set(above_widgets "")
  set(above_widgets_headers "")
  foreach(folder IN LISTS ZT_SOURCE_FOLDERS)
    if(NOT folder MATCHES "^meeting/" OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
      continue()
    endif()
    zt_folder_targets(${CMAKE_SOURCE_DIR}/${folder} targets)
    if(folder MATCHES "^meeting/core(/|$)")
      list(APPEND core ${targets})
    endif()
    if(folder MATCHES "^meeting/(widgets|core/base|core/settings)$")
      continue()
    endif()
    list(APPEND above_widgets ${targets})
    # The core's own folder holds no header: its subfolders name what the widgets may not use.
    if(NOT folder STREQUAL "meeting/core")
      list(APPEND above_widgets_headers "${folder}/")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES core)
  list(REMOVE_DUPLICATES above_widgets)
  zt_forbid_links(TARGETS ${core} FORBIDDEN meeting_widgets)
  zt_forbid_includes(FOLDER meeting/core FORBIDDEN meeting/widgets/)
  zt_forbid_links(TARGETS meeting_widgets FORBIDDEN ${above_widgets})
  zt_forbid_includes(FOLDER meeting/widgets FORBIDDEN ${above_widgets_headers})
endfunction()

# zt_folder_targets(<source folder> <out>) - the library and program targets defined in the
# folder and the folders below it that it added.
function(zt_folder_targets dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "LIBRARY$|^EXECUTABLE$")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    zt_folder_targets(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zt_add_fuzzer(<name> LABEL <folder> SOURCES ... [LIBS ...] CORPUS <seed folder>)
# A libFuzzer harness (defines LLVMFuzzerTestOneInput). With ZT_FUZZ and clang it is a
# fuzzer of its own, run by scripts/fuzz.sh. Otherwise the harnesses of a folder share one
# replay program, fuzz_replay_<folder> (tests/fuzz/FuzzReplayMain.cpp), compiled in batches
# (zt_unity_batches): a generated wrapper renames each harness's entry after the harness and
# registers it, and the program runs the harness its first argument names. Either way ctest
# runs it, as the test <name>, once over its seed corpus, under the label of the folder it
# tests. The folder's harnesses share a translation unit there: their helpers in anonymous
# namespaces need names of their own.
function(zt_add_fuzzer name)
  cmake_parse_arguments(ARG "" "LABEL;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(ZT_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${ZT_WARNINGS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_test(NAME ${name} COMMAND ${name} -runs=0 ${ARG_CORPUS})
    zt_register_fuzzer(${name} CORPUS ${ARG_CORPUS})
  else()
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/tests/fuzz ${CMAKE_CURRENT_SOURCE_DIR})
    zt_target_name(${folder} suffix)
    set(program fuzz_replay_${suffix})
    if(NOT TARGET ${program})
      add_executable(${program} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp)
      target_compile_options(${program} PRIVATE ${ZT_WARNINGS} ${ZT_TEST_PROGRAM_OPTIONS})
      target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
      # An included harness counts as a header to GCC, which then warns about its types that
      # use its anonymous namespace.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
      endif()
      # Batched once every harness of the folder has added its sources.
      cmake_language(EVAL CODE "cmake_language(DEFER CALL zt_unity_batches [[${program}]])")
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${program}_harnesses)
    set(wrapped FALSE)
    foreach(src IN LISTS ARG_SOURCES)
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      file(STRINGS ${abs} entry REGEX "LLVMFuzzerTestOneInput" LIMIT_COUNT 1)
      if(NOT entry)
        # Helper sources (several harnesses may name the same one).
        target_sources(${program} PRIVATE ${abs})
        continue()
      endif()
      if(wrapped)
        message(FATAL_ERROR "${name}: more than one source defines LLVMFuzzerTestOneInput")
      endif()
      set(wrapped TRUE)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${abs})
      # Relative, so that another checkout's wrapper hits the compiler cache.
      file(RELATIVE_PATH rel ${dir} ${abs})
      set(wrapper "// Generated by zt_add_fuzzer: the harness's entry, renamed after it.
#include \"fuzz/FuzzReplay.h\"
#define LLVMFuzzerTestOneInput zt_fuzz_entry_${name}
#include \"${rel}\"
#undef LLVMFuzzerTestOneInput
[[maybe_unused]] static const bool zt_fuzz_registered_${name} =
    fuzzreplay::registerHarness(\"${name}\", &zt_fuzz_entry_${name});
")
      file(CONFIGURE OUTPUT ${dir}/${name}.cpp CONTENT "${wrapper}" @ONLY)
      target_sources(${program} PRIVATE ${dir}/${name}.cpp)
    endforeach()
    if(NOT wrapped)
      message(FATAL_ERROR "${name}: no source defines LLVMFuzzerTestOneInput")
    endif()
    target_link_libraries(${program} PRIVATE ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${program} ${name} ${ARG_CORPUS})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL};fuzz" TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zt_register_fuzzer(<target> [CORPUS <seed folder>]) - lists a libFuzzer program for
# scripts/fuzz.sh and the "zt_fuzzers" target (harnesses built by hand in a fuzz build).
function(zt_register_fuzzer target)
  cmake_parse_arguments(ARG "" "CORPUS" "" ${ARGN})
  if(NOT ARG_CORPUS)
    set(ARG_CORPUS "-")
  endif()
  set_property(GLOBAL APPEND PROPERTY ZT_FUZZERS "${target}=${ARG_CORPUS}")
  target_compile_options(${target} PRIVATE ${ZT_TEST_PROGRAM_OPTIONS})
endfunction()

# zt_exclude_benchmarks(<dir>) - the benchmark programs under <dir> (executables named
# *_bench: run by scripts/bench-all.sh or by hand, never by ctest) are left out of the
# default build, which is what ctest and CI need; the "zt_benchmarks" target builds them
# all (`cmake --build --preset ci --target zt_benchmarks`).
function(zt_exclude_benchmarks dir)
  add_custom_target(zt_benchmarks)
  zt_folder_targets(${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND target MATCHES "_bench$")
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      add_dependencies(zt_benchmarks ${target})
    endif()
  endforeach()
endfunction()

# zt_build_paths(<target> <PRIVATE|PUBLIC> <NAME>=<path>...) - paths of the checkout or of
# the build (generator expressions allowed) that a test target's code runs or reads, as
# constants `const char NAME[]`. A path passed as a compile definition lands in every unit
# of the target and differs from one checkout to the next, so a fresh clone could take none
# of those units from the compiler cache. Here each path is defined in a small generated
# source of the target (<target>_paths/paths_<n>.cpp, compiled alone), and each unit of the
# target (PUBLIC: and of the targets linking it) is compiled with the declarations, which
# are the same in every checkout, included first. NAME is a C string at run time, not a
# literal: it cannot be glued to another literal or given to QStringLiteral. A NAME the
# target already has is skipped.
function(zt_build_paths target scope)
  if(NOT scope MATCHES "^(PRIVATE|PUBLIC)$" OR NOT ARGN)
    message(FATAL_ERROR "zt_build_paths(${target}): PRIVATE or PUBLIC, then NAME=path...")
  endif()
  get_property(names TARGET ${target} PROPERTY ZT_BUILD_PATH_NAMES)
  get_property(count TARGET ${target} PROPERTY ZT_BUILD_PATH_FILES)
  if(NOT count)
    set(count 0)
  endif()
  set(declarations "")
  set(definitions "")
  foreach(entry IN LISTS ARGN)
    if(NOT entry MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.+)$")
      message(FATAL_ERROR "zt_build_paths(${target}): '${entry}' is not NAME=path")
    endif()
    if(CMAKE_MATCH_1 IN_LIST names)
      continue()
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
    string(APPEND declarations "extern const char ${CMAKE_MATCH_1}[];\n")
    string(APPEND definitions "extern const char ${CMAKE_MATCH_1}[] = \"${CMAKE_MATCH_2}\";\n")
  endforeach()
  if(declarations STREQUAL "")
    return()
  endif()
  set_property(TARGET ${target} PROPERTY ZT_BUILD_PATH_NAMES ${names})
  math(EXPR count "${count} + 1")
  set_property(TARGET ${target} PROPERTY ZT_BUILD_PATH_FILES ${count})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths/paths_${count})
  file(CONFIGURE OUTPUT ${base}.h
    CONTENT "// Generated by zt_build_paths (cmake/ZtHelpers.cmake).\n#pragma once\n${declarations}" @ONLY)
  file(GENERATE OUTPUT ${base}.cpp
    CONTENT "// Generated by zt_build_paths (cmake/ZtHelpers.cmake).\n${definitions}")
  set_source_files_properties(${base}.cpp PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${base}.cpp)
  target_compile_options(${target} ${scope} "SHELL:-include ${base}.h")
endfunction()

# zt_forbid_path_definitions() - stops the configure when a target's compile definitions
# hold a path of the checkout or the build (or a target's file): such a unit differs in
# every clone and never comes from the compiler cache. Name such paths with zt_build_paths.
function(zt_forbid_path_definitions)
  zt_folder_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    foreach(property COMPILE_DEFINITIONS INTERFACE_COMPILE_DEFINITIONS)
      get_target_property(definitions ${target} ${property})
      foreach(definition IN LISTS definitions)
        string(FIND "${definition}" "${CMAKE_SOURCE_DIR}" inSource)
        string(FIND "${definition}" "${CMAKE_BINARY_DIR}" inBuild)
        if(NOT inSource EQUAL -1 OR NOT inBuild EQUAL -1 OR definition MATCHES "\\$<TARGET_FILE(_DIR)?:")
          message(FATAL_ERROR "${target}: the compile definition ${definition} holds a path of this "
            "checkout, which keeps its units from the compiler cache in any other: name it with "
            "zt_build_paths (cmake/ZtHelpers.cmake)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# zt_moc_own_includes() - every target below the top folder runs moc through
# cmake/moc-own-includes.sh.in, which leaves the system's include folders out of moc's
# search: moc reads included headers only for their macros, and reading Qt's, Ice's and
# the standard library's for each header cost about a tenth of a cold build.
function(zt_moc_own_includes)
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  set(ZT_MOC ${moc})
  set(wrapper ${CMAKE_BINARY_DIR}/moc-own-includes.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc-own-includes.sh.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(automoc ${target} AUTOMOC)
      if(automoc)
        set_property(TARGET ${target} PROPERTY AUTOMOC_EXECUTABLE ${wrapper})
      endif()
    endforeach()
  endwhile()
endfunction()

# zt_launched_run(<name> <script> LABELS <label>... TIMEOUT <seconds> [ENVIRONMENT <VAR=value>...])
# - a CTest test running a scenario script (bash <script> <build folder>) that starts the
# programs as users do: the launcher and its runs, the test servers, scenario clients. It
# runs on an X server of its own (scripts/with-own-display.sh), so the suite's other tests
# run beside it without a window or pointer of theirs landing in its screen, and with an
# instance block of its own (see zt_register_test). The launched
# runs still go one at a time (the resource "launched_run"), and each counts as two of
# ctest's jobs: at most two other tests share the machine with one. They start before the
# other tests (a cost above any test's seconds), so that their chain, the suite's longest,
# runs beside the rest instead of after it.
function(zt_launched_run name script)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABELS OR NOT ARG_TIMEOUT)
    message(FATAL_ERROR "zt_launched_run(${name}): LABELS and TIMEOUT are required")
  endif()
  add_test(NAME ${name}
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/with-own-display.sh bash ${script} ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
    RESOURCE_LOCK launched_run PROCESSORS 2 COST 10000)
  set(environment "ZENTOR_INSTANCE_BLOCK=zt-ctest-${name}" ${ARG_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
endfunction()
