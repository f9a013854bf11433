# The Ice run-time libraries every Ice-speaking target links and loads: libIce and
# libGlacier2 built from Debian's source of the installed Ice with the patches of
# ice/runtime/patches (ice/runtime/build.sh), then copied into the program folder, where
# the programs find them through their $ORIGIN run path. The headers stay the installed
# ones: the build keeps their version, sonames and exported symbols.
#
# A build is kept in ZT_ICE_RUNTIME_CACHE (default ~/.cache/zentor/ice-runtime) under a
# folder named by the source version and a hash of ice/runtime: every preset and checkout
# on the machine shares it, and only a change of the patches or the build builds anew.
# Defines the imported targets ZtIce::IceRuntime and ZtIce::Glacier2Runtime.

if(TARGET ZtIce::IceRuntime)
  return()
endif()

set(_zt_rt_dir ${CMAKE_SOURCE_DIR}/ice/runtime)
file(GLOB _zt_rt_inputs ${_zt_rt_dir}/CMakeLists.txt ${_zt_rt_dir}/build.sh ${_zt_rt_dir}/patches/*)
list(SORT _zt_rt_inputs)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_zt_rt_inputs})

execute_process(COMMAND dpkg-query -W -f=\${source:Version} libzeroc-ice-dev
  OUTPUT_VARIABLE _zt_rt_source_version RESULT_VARIABLE _zt_rt_rc ERROR_QUIET)
if(NOT _zt_rt_rc EQUAL 0 OR NOT _zt_rt_source_version MATCHES "^([0-9.]+)-")
  message(FATAL_ERROR "Ice run time: libzeroc-ice-dev is not installed (scripts/install-deps.sh)")
endif()
set(_zt_rt_version ${CMAKE_MATCH_1})

set(_zt_rt_hashes "${_zt_rt_source_version}")
foreach(input IN LISTS _zt_rt_inputs)
  file(SHA256 ${input} hash)
  file(RELATIVE_PATH name ${_zt_rt_dir} ${input})
  string(APPEND _zt_rt_hashes " ${name}:${hash}")
endforeach()
string(SHA256 _zt_rt_key "${_zt_rt_hashes}")
string(SUBSTRING ${_zt_rt_key} 0 16 _zt_rt_key)

if(DEFINED ENV{ZT_ICE_RUNTIME_CACHE})
  set(_zt_rt_default_cache $ENV{ZT_ICE_RUNTIME_CACHE})
elseif(DEFINED ENV{HOME} AND IS_DIRECTORY "$ENV{HOME}")
  set(_zt_rt_default_cache $ENV{HOME}/.cache/zentor/ice-runtime)
else()
  set(_zt_rt_default_cache ${CMAKE_BINARY_DIR}/ice-runtime-cache)
endif()
set(ZT_ICE_RUNTIME_CACHE ${_zt_rt_default_cache} CACHE PATH "Where built Ice run times are kept")
set(_zt_rt_prefix ${ZT_ICE_RUNTIME_CACHE}/${_zt_rt_source_version}-${_zt_rt_key})

if(NOT EXISTS ${_zt_rt_prefix}/lib/libIce.so.${_zt_rt_version})
  message(STATUS "Building the Ice run time ${_zt_rt_source_version} into ${_zt_rt_prefix} (once)")
  file(MAKE_DIRECTORY ${ZT_ICE_RUNTIME_CACHE})
  set(_zt_rt_jobs $ENV{ZT_ICE_RUNTIME_JOBS})
  if(NOT _zt_rt_jobs)
    set(_zt_rt_jobs 3)
  endif()
  # One build at a time per cache: a second configure waits and then finds the result.
  execute_process(
    COMMAND flock ${ZT_ICE_RUNTIME_CACHE}/.lock bash -c
            "[ -e \"$1/lib/libIce.so.$3\" ] || bash \"$0\" \"$1\" \"$2\" \"$4\""
            ${_zt_rt_dir}/build.sh ${_zt_rt_prefix} ${_zt_rt_source_version} ${_zt_rt_version}
            ${_zt_rt_jobs}
    RESULT_VARIABLE _zt_rt_rc)
  if(NOT _zt_rt_rc EQUAL 0)
    message(FATAL_ERROR "Ice run time: the build failed (ice/runtime/build.sh)")
  endif()
endif()

# Copied beside the programs at build time, so that a cleaned program folder gets them
# back; one file each, under the name the loader looks for (the soname).
set(_zt_rt_copies)
foreach(lib Ice Glacier2)
  set(soname lib${lib}.so.37)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/bin/${soname}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin
    COMMAND ${CMAKE_COMMAND} -E copy ${_zt_rt_prefix}/lib/lib${lib}.so.${_zt_rt_version}
            ${CMAKE_BINARY_DIR}/bin/${soname}
    DEPENDS ${_zt_rt_prefix}/lib/lib${lib}.so.${_zt_rt_version}
    COMMENT "Ice run time: ${soname} into the program folder"
    VERBATIM)
  list(APPEND _zt_rt_copies ${CMAKE_BINARY_DIR}/bin/${soname})
  add_library(ZtIce::${lib}Runtime SHARED IMPORTED GLOBAL)
  set_target_properties(ZtIce::${lib}Runtime PROPERTIES
    IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/bin/${soname}
    IMPORTED_SONAME ${soname})
endforeach()
add_custom_target(zt_ice_runtime ALL DEPENDS ${_zt_rt_copies})
