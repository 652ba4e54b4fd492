# Warnings for our own targets; third-party headers are included as system headers.
#
# In the targets that dispatch over the step kinds (VORN_EXHAUSTIVE_SWITCH_TARGETS)
# a switch over an enum that misses one of its cases fails the build
# (-Werror=switch): their dispatches over the kinds, the sources and the
# impact nodes are tables or exhaustive switches with no default, so a new
# case that one of them forgets is a compile error, never a silent generic
# answer.
set(VORN_EXHAUSTIVE_SWITCH_TARGETS CVornCore VornCore VornTrevaniColumnOps VornTrevaniStepDetails
  VornTrevaniStepDetailsViews VornTrevaniChangeHistory VornTrevaniChangeHistoryViews VornTrevaniIntelligenceTools)
function(vorn_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(target IN_LIST VORN_EXHAUSTIVE_SWITCH_TARGETS)
    target_compile_options(${target} PRIVATE -Werror=switch)
  endif()
endfunction()

# Test code is mostly assertions over the libraries' work: optimising and
# fully describing it for the debugger doubles the build's time for nothing
# the tests gain. The libraries and the application a test links keep the
# build type's flags.
# VORN_TEST_CODE marks the target so (the precompiled headers go by it).
function(vorn_compile_as_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og -g1>)
  set_property(TARGET ${target} PROPERTY VORN_TEST_CODE TRUE)
endfunction()

# A program of test code: its sources and what it links, our warnings, the
# test code's flags. Registering it with CTest is the caller's.
function(vorn_add_test_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  vorn_set_warnings(${target})
  vorn_compile_as_test_code(${target})
endfunction()

# A GoogleTest executable for one module, registered test by test with CTest,
# each test with a 300 s timeout. NO_GTEST_MAIN: the sources bring their own
# main(). PROPERTIES: further CTest properties of every test (key value ...).
# ONE_PROCESS: the executable is one CTest test (timeout 900 s) that runs all
# its tests in one process, so that what a global environment starts (test
# servers) is started once for all of them.
function(vorn_add_test name)
  cmake_parse_arguments(ARG "NO_GTEST_MAIN;ONE_PROCESS" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  vorn_add_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_NO_GTEST_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(ARG_ONE_PROCESS)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 ${ARG_PROPERTIES})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
  endif()
endfunction()

# The views' tests run twice: under the machine's own fonts, and once more
# under a second font set-up of the tree's (FONTCONFIG_FILE: the URW base
# fonts as the generic families and no hinting, where a stock Debian set-up
# gives DejaVu, slightly hinted). Text is laid out at fractional advances
# that round differently under each, so a text that fits its control only by
# rounding luck is cut under one of them. The second run's tests are named
# "UrwFonts.<Suite>.<Test>" and labelled urw-fonts (`ctest -L urw-fonts`).
# Each is one process, as in the first run, and runs beside the rest of the
# suite. (A discovered test takes one value for each property, so the font
# set-up is an environment modification beside the platform's environment.)
set(VORN_SECOND_FONTS_CONFIG "${CMAKE_CURRENT_LIST_DIR}/../Vorn_Trevani/TestSupport/fontconfig/urw-fonts.conf")
cmake_path(NORMAL_PATH VORN_SECOND_FONTS_CONFIG)
function(vorn_add_second_fonts_tests name)
  gtest_discover_tests(${name} TEST_PREFIX "UrwFonts." DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 LABELS urw-fonts ENVIRONMENT QT_QPA_PLATFORM=offscreen
      ENVIRONMENT_MODIFICATION "FONTCONFIG_FILE=set:${VORN_SECOND_FONTS_CONFIG}")
endfunction()

# A test on a virtual X display (add_test's arguments), kept in the list
# VORN_DISPLAY_TESTS: the suite runs them in lanes of their own (see the end
# of Vorn_Trevani/CMakeLists.txt).
function(vorn_add_display_test)
  cmake_parse_arguments(DISPLAY "" "NAME" "" ${ARGN})
  add_test(NAME ${DISPLAY_NAME} ${DISPLAY_UNPARSED_ARGUMENTS})
  set_property(GLOBAL APPEND PROPERTY VORN_DISPLAY_TESTS ${DISPLAY_NAME})
endfunction()

# A road test: the real application driven on a virtual X display, its
# screens saved to the build folder's screenshots.
function(vorn_add_road_test target test)
  cmake_parse_arguments(ROAD "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  vorn_add_test_program(${target} SOURCES ${ROAD_SOURCES} LIBS ${ROAD_LIBS})
  vorn_add_display_test(NAME ${test}
    COMMAND xvfb-run -a -s "-screen 0 1600x1000x24"
      env QT_QPA_PLATFORM=xcb VORN_SCREENSHOTS=${CMAKE_BINARY_DIR}/screenshots
      $<TARGET_FILE:${target}>)
  set_tests_properties(${test} PROPERTIES TIMEOUT ${ROAD_TIMEOUT})
endfunction()
