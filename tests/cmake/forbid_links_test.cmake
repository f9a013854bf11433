# Configures one small project per case and checks that the forbidden-link check stops
# exactly the projects in which the checked library reaches a forbidden one.
# Each case: name | links of the checked library | expected ("ok" or the forbidden name)
# | the check's mode (empty: directly or through another library; DIRECT: only its own links).
include(${CMAKE_CURRENT_LIST_DIR}/CaseSupport.cmake)

set(cases
  "clean|helper|ok|"
  "direct|Qt6::Widgets|Qt6::Widgets|"
  "through_public_static|helper_flk|zt_flk|"
  "own_private|PRIVATE Qt6::Widgets|Qt6::Widgets|"
  "through_private_static|PUBLIC helper_widgets|Qt6::Widgets|"
  "through_alias|Zt::Widgets|Qt6::Widgets|"
  "through_interface|umbrella|zt_flk|"
  "shared_private_hides|shared_widgets|ok|"
  "own_link_refused|zt_flk|zt_flk|DIRECT"
  "own_private_link_refused|PRIVATE zt_flk|zt_flk|DIRECT"
  "own_alias_refused|Zt::Flk|zt_flk|DIRECT"
  "wrapped_allowed|helper_flk|ok|DIRECT"
  "clean_direct|helper|ok|DIRECT")

set(fixture [=[
cmake_minimum_required(VERSION 3.25)
project(forbid LANGUAGES C)
file(WRITE ${CMAKE_BINARY_DIR}/empty.c "void forbidFixture(void) {}\n")
include(@ZT_HELPERS@)
add_library(Qt6::Widgets INTERFACE IMPORTED)
add_library(zt_flk INTERFACE)
add_library(helper INTERFACE)
add_library(helper_flk INTERFACE)
target_link_libraries(helper_flk INTERFACE zt_flk)
add_library(helper_widgets STATIC ${CMAKE_BINARY_DIR}/empty.c)
target_link_libraries(helper_widgets PRIVATE Qt6::Widgets)
add_library(widgets_real INTERFACE)
target_link_libraries(widgets_real INTERFACE Qt6::Widgets)
add_library(Zt::Widgets ALIAS widgets_real)
add_library(Zt::Flk ALIAS zt_flk)
add_library(umbrella INTERFACE)
target_link_libraries(umbrella INTERFACE helper helper_flk)
# A shared library's own private links do not reach the libraries that link it.
add_library(shared_widgets SHARED ${CMAKE_BINARY_DIR}/empty.c)
target_link_libraries(shared_widgets PRIVATE Qt6::Widgets)
add_library(checked STATIC ${CMAKE_BINARY_DIR}/empty.c)
target_link_libraries(checked @LINKS@)
zt_forbid_links(TARGETS checked FORBIDDEN Qt6::Widgets zt_flk @MODE@)
]=])

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 links)
  list(GET fields 2 expected)
  list(LENGTH fields count)
  set(MODE "")
  if(count GREATER 3)
    list(GET fields 3 MODE)
  endif()
  set(LINKS "${links}")
  set(dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  string(CONFIGURE "${fixture}" text @ONLY)
  zt_configure_case(${dir} "${text}" rc err)
  if(expected STREQUAL "ok")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: configure failed: ${err}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failures "${name}: configure passed, expected a refusal of ${expected}")
  elseif(NOT err MATCHES "checked must not link ${expected}")
    list(APPEND failures "${name}: refused for another reason: ${err}")
  endif()
endforeach()

zt_report_cases("${failures}" "all forbidden-link cases as expected")
