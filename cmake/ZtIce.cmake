# Ice 3.7 with the C++98 mapping (ICE_CPP11_MAPPING stays undefined) and the Slice
# compiler. Generated code lives in the build tree under ice/<Group>/ and is included
# as <ice/<Group>/<File>.h>.

if(TARGET ZtIce::Ice)
  return()
endif()

find_program(ZT_SLICE2CPP slice2cpp REQUIRED)
find_path(ZT_ICE_SLICE_DIR Ice/BuiltinSequences.ice
  PATHS /usr/share/ice/slice /usr/share/slice /usr/share/Ice/slice REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/ZtIceRuntime.cmake)

add_library(ZtIce::Ice INTERFACE IMPORTED GLOBAL)
target_link_libraries(ZtIce::Ice INTERFACE ZtIce::IceRuntime ZtIce::Glacier2Runtime Threads::Threads)

# zt_slice_library(<target> SLICE_ROOT <dir> SOURCES <x.ice>... [DEPENDS <slice targets>...])
# Compiles each Slice file with checksums into <build>/<relative folder>/ and builds one
# shared library from the results. SLICE_ROOT is the folder Slice #include paths start at.
function(zt_slice_library target)
  cmake_parse_arguments(ARG "" "SLICE_ROOT" "SOURCES;DEPENDS" ${ARGN})
  set(generated)
  set(dep_slices)
  foreach(dep IN LISTS ARG_DEPENDS)
    get_target_property(dep_files ${dep} ZT_SLICE_FILES)
    list(APPEND dep_slices ${dep_files})
  endforeach()
  foreach(ice IN LISTS ARG_SOURCES)
    get_filename_component(ice_abs ${ice} ABSOLUTE)
    get_filename_component(base ${ice_abs} NAME_WE)
    get_filename_component(dir ${ice_abs} DIRECTORY)
    file(RELATIVE_PATH rel_dir ${ARG_SLICE_ROOT} ${dir})
    set(out_dir ${CMAKE_BINARY_DIR}/${rel_dir})
    add_custom_command(
      OUTPUT ${out_dir}/${base}.cpp ${out_dir}/${base}.h
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${ZT_SLICE2CPP} --checksum -I${ZT_ICE_SLICE_DIR} -I${ARG_SLICE_ROOT}
              --include-dir ${rel_dir} --output-dir ${out_dir} ${ice_abs}
      DEPENDS ${ice_abs} ${ARG_SOURCES} ${dep_slices} ${ZT_SLICE2CPP}
      COMMENT "slice2cpp ${rel_dir}/${base}.ice"
      VERBATIM)
    list(APPEND generated ${out_dir}/${base}.cpp ${out_dir}/${base}.h)
  endforeach()
  list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE abs_sources)
  # Shared, so that every generated unit's start-up registration (exception factories,
  # checksum tables) runs even when a consumer references nothing else in that unit;
  # a static archive would silently drop such members.
  add_library(${target} SHARED ${generated})
  # Generated code is not ours to warn about; it brings its own pragmas.
  target_compile_options(${target} PRIVATE -w)
  # Every generated unit defines the same file-local checksum table: never merge them.
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
  target_include_directories(${target} PUBLIC ${CMAKE_BINARY_DIR})
  target_link_libraries(${target} PUBLIC ZtIce::Ice ${ARG_DEPENDS})
  set_target_properties(${target} PROPERTIES ZT_SLICE_FILES "${abs_sources};${dep_slices}")
endfunction()
