# One feature of the application: a folder Vorn_Trevani/<Name>/ holding
#   include/VornTrevani/<Name>/*.h   its public headers
#   src/                             its sources and private headers
#   tests/*.cpp                      its tests (one executable)
#   tests/RemoteServers/*.cpp        optional tests against real servers (an
#                                    executable of its own, one process)
#   tests/support/*.h                optional helpers its dependents' tests may use
#   README.md                        what it does and what it depends on
#
#   vorn_add_feature(<Name> [DEPENDS <feature>...] [LIBS <target>...]
#                    [PRIVATE_LIBS <target>...] [TEST_LIBS <target>...])
#
# makes the logic library VornTrevani<Name> on QtCore (headless, no widgets).
# Its include folder is PUBLIC on that target only, so a feature reaches
# another feature's headers only by naming it in DEPENDS: including a feature
# it does not link fails to compile. DEPENDS names features (without the
# VornTrevani prefix); LIBS and PRIVATE_LIBS name any other targets.
#
# The tests link the feature, the shared test main (VornTrevaniTestSupport)
# and TEST_LIBS, run headless, and see the test support of every feature
# named in TEST_LIBS as VornTrevani<Name>TestSupport.
#
# The declared links are also what scripts/check-layers reads (from the
# feature-links file written below), so the include check and the build agree.
# The features named by a list of link targets ("VornTrevaniTabs",
# "VornTrevaniDocumentTestSupport" → Tabs, Document), into <out>.
function(vorn_linked_features out)
  set(features "")
  foreach(library IN LISTS ARGN)
    if(library MATCHES "^VornTrevani(.+)$")
      string(REGEX REPLACE "TestSupport$" "" feature "${CMAKE_MATCH_1}")
      list(APPEND features "${feature}")
    endif()
  endforeach()
  set(${out} "${features}" PARENT_SCOPE)
endfunction()

# The link targets of a list that are no feature ("Qt6::Gui"), into <out>.
function(vorn_other_libraries out)
  set(libraries "")
  foreach(library IN LISTS ARGN)
    if(NOT library MATCHES "^VornTrevani")
      list(APPEND libraries "${library}")
    endif()
  endforeach()
  set(${out} "${libraries}" PARENT_SCOPE)
endfunction()

# One line of the feature-links file (see vorn_add_feature), into <out>; each
# list argument is a CMake list.
function(vorn_feature_links_line out name features libraries private test_features test_libraries)
  foreach(list IN ITEMS features libraries private test_features test_libraries)
    list(JOIN ${list} " " ${list})
  endforeach()
  set(${out} "${name}: ${features} | libs: ${libraries} | private: ${private} | tests: ${test_features} | test libs: ${test_libraries}"
    PARENT_SCOPE)
endfunction()

# A test executable of the feature `target` (folder `dir`): the shared test
# main, the feature's test support when it has one, and LIBS. ONE_PROCESS: one
# CTest test for the whole executable (see vorn_add_test).
function(vorn_feature_tests target dir executable)
  cmake_parse_arguments(ARG "ONE_PROCESS" "" "SOURCES;LIBS" ${ARGN})
  set(mode "")
  if(ARG_ONE_PROCESS)
    set(mode ONE_PROCESS)
  endif()
  vorn_add_test(${executable} ${mode} NO_GTEST_MAIN
    SOURCES ${ARG_SOURCES}
    LIBS ${target} VornTrevaniTestSupport ${ARG_LIBS}
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  set_target_properties(${executable} PROPERTIES AUTOMOC ON)
  target_include_directories(${executable} PRIVATE "${dir}/tests")
  if(EXISTS "${dir}/tests/support")
    target_link_libraries(${executable} PRIVATE ${target}TestSupport)
  endif()
endfunction()

function(vorn_add_feature name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS;PRIVATE_LIBS;TEST_LIBS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${name}")
  set(target "VornTrevani${name}")
  if(NOT EXISTS "${dir}/include/VornTrevani/${name}")
    message(FATAL_ERROR "vorn_add_feature(${name}): ${dir}/include/VornTrevani/${name} does not exist")
  endif()
  if(NOT EXISTS "${dir}/README.md")
    message(FATAL_ERROR "vorn_add_feature(${name}): a feature says what it does in ${dir}/README.md")
  endif()

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/src/*.cpp" "${dir}/src/*.h" "${dir}/include/*.h")
  add_library(${target} ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC "${dir}/include" PRIVATE "${dir}/src")
  set(features "")
  foreach(dependency IN LISTS ARG_DEPENDS)
    list(APPEND features "VornTrevani${dependency}")
  endforeach()
  target_link_libraries(${target} PUBLIC Qt6::Core ${features} ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  vorn_set_warnings(${target})

  # The declared links of every feature, one line each: "<Name>: <dependency>
  # ... | libs: <other library> ... | private: <library linked privately> ...
  # | tests: <feature the tests link> ... | test libs: <other library> ...".
  vorn_linked_features(test_features ${ARG_TEST_LIBS})
  vorn_other_libraries(test_libraries ${ARG_TEST_LIBS})
  vorn_feature_links_line(line "${name}" "${ARG_DEPENDS}" "${ARG_LIBS}" "${ARG_PRIVATE_LIBS}"
    "${test_features}" "${test_libraries}")
  set_property(GLOBAL APPEND PROPERTY VORN_FEATURE_LINKS "${line}")

  if(EXISTS "${dir}/tests/support")
    add_library(${target}TestSupport INTERFACE)
    target_include_directories(${target}TestSupport INTERFACE "${dir}/tests/support")
    # The helpers may build on what the feature's own tests link.
    target_link_libraries(${target}TestSupport INTERFACE ${target} VornTrevaniTestSupport ${ARG_TEST_LIBS})
  endif()

  if(VORN_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
    # Tests against real servers (tests/RemoteServers/) are an executable of
    # their own, one CTest test, so the servers start once for all of them.
    list(FILTER tests EXCLUDE REGEX "/tests/RemoteServers/")
    file(GLOB server_tests CONFIGURE_DEPENDS "${dir}/tests/RemoteServers/*.cpp")
    if(server_tests)
      vorn_feature_tests(${target} "${dir}" ${target}ServerTests ONE_PROCESS
        SOURCES ${server_tests} LIBS VornRemoteTestServers ${ARG_TEST_LIBS})
    endif()
    if(tests)
      vorn_feature_tests(${target} "${dir}" ${target}Tests SOURCES ${tests} LIBS ${ARG_TEST_LIBS})
    endif()
  endif()
endfunction()

# The views of a feature: the folder Vorn_Trevani/<Name>/views/ holding
#   include/VornTrevani/<Name>Views/*.h   its public headers
#   src/                                 its widgets (and a resources.qrc, if any)
#   tests/*.cpp                          its widget tests (one executable;
#                                        required: a views target without
#                                        them is refused)
#
#   vorn_add_feature_views(<Name> [DEPENDS <module>...] [LIBS <target>...]
#                          [TEST_LIBS <target>...])
#
# makes the Qt Widgets library VornTrevani<Name>Views over the feature's logic
# library (when the feature has one). DEPENDS names other modules without the
# VornTrevani prefix: features' logic ("Document") or views ("ControlsViews").
# The tests run with the widget test main (a QApplication on the offscreen
# platform, Qt warnings fail) and Qt Test's event simulation, twice: under the
# machine's fonts and under the second font set-up (vorn_add_second_fonts_tests).
function(vorn_add_feature_views name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS;TEST_LIBS" ${ARGN})
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${name}/views")
  set(target "VornTrevani${name}Views")
  if(NOT EXISTS "${dir}/include/VornTrevani/${name}Views")
    message(FATAL_ERROR "vorn_add_feature_views(${name}): ${dir}/include/VornTrevani/${name}Views does not exist")
  endif()
  # Views are tested as a person uses them: every views target has widget tests.
  file(GLOB_RECURSE view_tests CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
  if(NOT view_tests)
    message(FATAL_ERROR "vorn_add_feature_views(${name}): ${dir}/tests/ holds no tests; a views target needs "
      "widget tests of what its views do (offscreen, with the widget test main) in ${dir}/tests/*.cpp")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/src/*.cpp" "${dir}/src/*.h" "${dir}/include/*.h" "${dir}/src/*.qrc")
  add_library(${target} ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_include_directories(${target} PUBLIC "${dir}/include" PRIVATE "${dir}/src")
  set(modules "")
  set(declared "")
  if(TARGET VornTrevani${name})
    list(APPEND modules "VornTrevani${name}")
    list(APPEND declared "${name}")
  endif()
  foreach(dependency IN LISTS ARG_DEPENDS)
    list(APPEND modules "VornTrevani${dependency}")
    list(APPEND declared "${dependency}")
  endforeach()
  list(REMOVE_DUPLICATES modules)
  list(REMOVE_DUPLICATES declared)
  target_link_libraries(${target} PUBLIC Qt6::Widgets ${modules} ${ARG_LIBS})
  vorn_set_warnings(${target})

  vorn_linked_features(test_features ${ARG_TEST_LIBS})
  vorn_other_libraries(test_libraries ${ARG_TEST_LIBS})
  vorn_feature_links_line(line "${name}Views" "${declared}" "Qt6::Widgets;${ARG_LIBS}" ""
    "${test_features}" "${test_libraries}")
  set_property(GLOBAL APPEND PROPERTY VORN_FEATURE_LINKS "${line}")

  if(VORN_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
    # Tests against real servers (tests/RemoteServers/) are an executable of
    # their own, one CTest test, so the servers start once for all of them.
    list(FILTER tests EXCLUDE REGEX "/tests/RemoteServers/")
    file(GLOB server_tests CONFIGURE_DEPENDS "${dir}/tests/RemoteServers/*.cpp")
    if(server_tests)
      vorn_add_test(${target}ServerTests ONE_PROCESS NO_GTEST_MAIN
        SOURCES ${server_tests}
        LIBS ${target} VornTrevaniTestSupport VornRemoteTestServers ${ARG_TEST_LIBS}
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
      set_target_properties(${target}ServerTests PROPERTIES AUTOMOC ON)
      target_include_directories(${target}ServerTests PRIVATE "${dir}/tests")
      if(EXISTS "${dir}/tests/support")
        target_link_libraries(${target}ServerTests PRIVATE ${target}TestSupport)
      endif()
    endif()
    if(tests)
      vorn_add_test(${target}Tests NO_GTEST_MAIN
        SOURCES ${tests}
        LIBS ${target} VornTrevaniWidgetTestSupport Qt6::Test ${ARG_TEST_LIBS}
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
      vorn_add_second_fonts_tests(${target}Tests)
      set_target_properties(${target}Tests PROPERTIES AUTOMOC ON)
      target_include_directories(${target}Tests PRIVATE "${dir}/tests")
    endif()
  endif()
endfunction()

# Writes the declared links of every feature added so far to <file>, for the
# include-graph check (scripts/check-layers).
function(vorn_write_feature_links file)
  get_property(lines GLOBAL PROPERTY VORN_FEATURE_LINKS)
  list(JOIN lines "\n" text)
  file(GENERATE OUTPUT "${file}" CONTENT "${text}\n")
endfunction()
