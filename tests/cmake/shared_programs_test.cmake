# Configures small projects whose tests share programs (zt_add_test PROGRAM) and checks
# what CTest runs, which files the batch holds in which order, and that a file that cannot
# share or a suite defined twice stops the configure.
# Each case: name | test files of the shared program | expected ("ok" or the refusal).
include(${CMAKE_CURRENT_LIST_DIR}/CaseSupport.cmake)

set(cases
  "two_files|alpha_test.cpp beta_test.cpp|ok"
  "suite_twice|alpha_test.cpp alpha_again_test.cpp|the suite Alpha is defined by another test"
  "own_object|alpha_test.cpp object_test.cpp|cannot share the program"
  "object_with_moc|alpha_test.cpp beta_test.cpp moc_included_test.cpp|ok"
  "other_moc|alpha_test.cpp other_moc_test.cpp|cannot share the program"
  "own_main|alpha_test.cpp main_test.cpp|cannot share the program"
  "own_environment|alpha_test.cpp environment_test.cpp|cannot share the program"
  "x11|alpha_test.cpp x11_test.cpp keysym_test.cpp beta_test.cpp|ok"
  "no_suite|alpha_test.cpp empty_test.cpp|define no test suite")

# The test files, each body in a bracket argument of its own.
set(file_alpha_test [[
namespace {
int helper() { return 1; }
}
TEST(Alpha, One) {}
TEST_F(AlphaFixture, Two) {}
]])
set(file_alpha_again_test [[
TEST(Alpha, Three) {}
]])
set(file_beta_test [[
TEST_P(Beta, One) {}
]])
set(file_object_test [[
class Thing : public QObject {
  Q_OBJECT
};
TEST(Object, One) {}
]])
set(file_empty_test [[
int nothing = 0;
]])
# A Q_OBJECT of the file's own with its moc code included at its end shares; one that
# includes another file's moc code does not.
set(file_moc_included_test [[
class Widget : public QObject {
  Q_OBJECT
};
TEST(Widget, One) {}
#include "moc_included_test.moc"
]])
set(file_other_moc_test [[
class Other : public QObject {
  Q_OBJECT
};
TEST(Other, One) {}
#include "object_test.moc"
]])
set(file_main_test [[
TEST(Main, One) {}
int main(int argc, char** argv) { return 0; }
]])
set(file_environment_test [[
TEST(Environment, One) {}
const auto* const env = ::testing::AddGlobalTestEnvironment(nullptr);
]])
# X11's macros break what follows them: the file ends the batch. The key symbols alone
# do not.
set(file_x11_test [[
#include <X11/Xlib.h>
TEST(X11, One) {}
]])
set(file_keysym_test [[
#include <X11/keysym.h>
TEST(Keysym, One) {}
]])

set(fixture [=[
cmake_minimum_required(VERSION 3.25)
project(programs LANGUAGES CXX)
include(@ZT_HELPERS@)
enable_testing()
add_library(zt_testsupport INTERFACE)
add_library(GTest::gtest INTERFACE IMPORTED)
add_library(GTest::gmock INTERFACE IMPORTED)
set(index 0)
foreach(file IN ITEMS @FILES@)
  string(REPLACE "_test.cpp" "" base ${file})
  zt_add_test(test_${base} PROGRAM tests_shared LABEL shared SOURCES ${file} TIMEOUT 77)
endforeach()
zt_add_test(test_alone LABEL shared SOURCES alone.cpp)
]=])

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 caseFiles)
  list(GET fields 2 expected)
  set(dir ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${dir})
  foreach(base IN ITEMS alpha_test alpha_again_test beta_test object_test empty_test
      moc_included_test other_moc_test main_test environment_test x11_test keysym_test)
    file(WRITE ${dir}/src/${base}.cpp "${file_${base}}")
  endforeach()
  file(WRITE ${dir}/src/alone.cpp "int main() { return 0; }\n")
  set(FILES "${caseFiles}")
  string(CONFIGURE "${fixture}" text @ONLY)
  zt_configure_case(${dir} "${text}" rc err)
  if(NOT expected STREQUAL "ok")
    if(rc EQUAL 0)
      list(APPEND failures "${name}: configure passed, expected: ${expected}")
    elseif(NOT err MATCHES "${expected}")
      list(APPEND failures "${name}: refused for another reason: ${err}")
    endif()
    continue()
  endif()
  if(NOT rc EQUAL 0)
    list(APPEND failures "${name}: configure failed: ${err}")
    continue()
  endif()
  file(READ ${dir}/build/CTestTestfile.cmake tests)
  string(REPLACE "[=[" "" tests "${tests}")
  string(REPLACE "]=]" "" tests "${tests}")
  # Each test runs the one shared program on its own suites and keeps its timeout; the
  # test without PROGRAM keeps a program of its own.
  foreach(want IN ITEMS
      "add_test[(]test_alpha \"[^\"]*/tests_shared\" \"--gtest_filter=Alpha[.][*]:[*]/Alpha[.][*]:Alpha/[*]:AlphaFixture[.][*]:[*]/AlphaFixture[.][*]:AlphaFixture/[*]\"[)]"
      "add_test[(]test_beta \"[^\"]*/tests_shared\" \"--gtest_filter=Beta[.][*]:[*]/Beta[.][*]:Beta/[*]\"[)]"
      "add_test[(]test_alone \"[^\"]*/test_alone\"[)]"
      "set_tests_properties[(]test_beta PROPERTIES [^)]*TIMEOUT \"77\"")
    if(NOT tests MATCHES "${want}")
      list(APPEND failures "${name}: CTest file lacks ${want}")
    endif()
  endforeach()
  # The files compile in one batch, in the order of their names but for an X11 file,
  # which comes last.
  set(order "alpha_test.cpp\"[^\n]*\n[^\n]*beta_test.cpp\"")
  if(name STREQUAL "object_with_moc")
    string(APPEND order "\n[^\n]*moc_included_test.cpp\"\n$")
  elseif(name STREQUAL "x11")
    set(order "alpha_test.cpp\"[^\n]*\n[^\n]*beta_test.cpp\"\n[^\n]*keysym_test.cpp\"\n[^\n]*x11_test.cpp\"\n$")
  endif()
  file(GLOB batches ${dir}/build/tests_shared_batches/batch_*.cpp)
  list(LENGTH batches count)
  if(NOT count EQUAL 1)
    list(APPEND failures "${name}: ${count} batches, expected one")
  else()
    file(READ ${batches} batch)
    if(NOT batch MATCHES "${order}")
      list(APPEND failures "${name}: the batch holds ${batch}")
    endif()
  endif()
endforeach()

zt_report_cases("${failures}" "all shared-program cases as expected")
