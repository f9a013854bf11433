# Configures one small tree of the meeting library's folders per case and checks that the
# floors' rule (zt_check_meeting_floors) stops exactly the trees in which a floor reaches
# one above it, by a link or by an include.
# Each case: name | links of meeting_core_app | what meeting/core/app/App.h includes
# | links of meeting_widgets | what meeting/widgets/Widget.h includes
# | expected ("ok" or the start of the refusal)
# Empty fields (no links, no include) stay fields.
cmake_policy(SET CMP0007 NEW)
include(${CMAKE_CURRENT_LIST_DIR}/CaseSupport.cmake)

set(cases
  "clean|meeting_core_modules|meeting/core/modules/Modules.h|meeting_core_settings|meeting/core/settings/Settings.h|ok"
  "core_links_widgets|meeting_core_modules meeting_widgets||||meeting_core_app must not link meeting_widgets"
  "core_reaches_widgets|helper_widgets||||meeting_core_app must not link meeting_widgets"
  "core_includes_widgets||meeting/widgets/Widget.h|||meeting/core/app/App.h must not include a header under meeting/widgets/"
  "widgets_link_modules|||meeting_core_modules||meeting_widgets must not link meeting_core_modules"
  "widgets_link_feature|||meeting_chat||meeting_widgets must not link meeting_chat"
  "widgets_include_modules||||meeting/core/modules/Modules.h|meeting/widgets/Widget.h must not include a header under meeting/core/modules/"
  "widgets_include_feature||||meeting/chat/Chat.h|meeting/widgets/Widget.h must not include a header under meeting/chat/")

set(fixture [=[
cmake_minimum_required(VERSION 3.25)
project(floors LANGUAGES C)
file(WRITE ${CMAKE_BINARY_DIR}/empty.c "void floorsFixture(void) {}\n")
include(@ZT_HELPERS@)
set(ZT_SOURCE_FOLDERS meeting/core/base meeting/core/settings meeting/core/modules meeting/core/app meeting/widgets
  meeting/chat)
add_library(helper_widgets INTERFACE)
foreach(folder IN LISTS ZT_SOURCE_FOLDERS)
  add_subdirectory(${folder})
endforeach()
target_link_libraries(helper_widgets INTERFACE meeting_widgets)
zt_check_meeting_floors()
]=])

# A folder's library: its target name from the folder, its links and one header.
function(floors_folder src folder links header include)
  string(REPLACE "/" "_" target ${folder})
  file(WRITE ${src}/${folder}/CMakeLists.txt
    "add_library(${target} STATIC \${CMAKE_BINARY_DIR}/empty.c)\ntarget_link_libraries(${target} PUBLIC ${links})\n")
  set(text "#pragma once\n")
  if(include)
    string(APPEND text "#include \"${include}\"\n")
  endif()
  file(WRITE ${src}/${folder}/${header} "${text}")
endfunction()

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 appLinks)
  list(GET fields 2 appInclude)
  list(GET fields 3 widgetsLinks)
  list(GET fields 4 widgetsInclude)
  list(GET fields 5 expected)
  set(dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  floors_folder(${dir}/src meeting/core/base "" Base.h "")
  floors_folder(${dir}/src meeting/core/settings meeting_core_base Settings.h "meeting/core/base/Base.h")
  floors_folder(${dir}/src meeting/core/modules meeting_core_settings Modules.h "meeting/core/settings/Settings.h")
  floors_folder(${dir}/src meeting/core/app "${appLinks}" App.h "${appInclude}")
  floors_folder(${dir}/src meeting/widgets "meeting_core_base ${widgetsLinks}" Widget.h "${widgetsInclude}")
  floors_folder(${dir}/src meeting/chat meeting_core_base Chat.h "meeting/core/base/Base.h")
  string(CONFIGURE "${fixture}" text @ONLY)
  zt_configure_case(${dir} "${text}" rc err)
  if(expected STREQUAL "ok")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${name}: configure failed: ${err}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failures "${name}: configure passed, expected: ${expected}")
  elseif(NOT err MATCHES "${expected}")
    list(APPEND failures "${name}: refused for another reason: ${err}")
  endif()
endforeach()

zt_report_cases("${failures}" "all floor cases as expected")
