# What the checks of the build helpers share: each case configures a small project.

# zt_configure_case(<dir> <CMakeLists text> <rc var> <err var>) - writes the project's
# CMakeLists.txt into <dir>/src and configures it into <dir>/build; its error output
# comes back on one line.
function(zt_configure_case dir text rcVar errVar)
  file(WRITE ${dir}/src/CMakeLists.txt "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir}/src -B ${dir}/build
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")
  set(${rcVar} ${rc} PARENT_SCOPE)
  set(${errVar} "${err}" PARENT_SCOPE)
endfunction()

# zt_report_cases(<failures> <text>) - fails the check with a line per failure, or says
# the text.
function(zt_report_cases failures text)
  if(failures)
    string(REPLACE ";" "\n" failures "${failures}")
    message(FATAL_ERROR "${failures}")
  endif()
  message(STATUS "${text}")
endfunction()
