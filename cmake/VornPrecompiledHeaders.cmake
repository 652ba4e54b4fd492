# Precompiled outside headers, shared between targets.
#
# Most of a source's compile time is the standard library's and Qt's headers,
# parsed again in every one of the build's two thousand sources. A target
# that reuses a precompiled header reads them from one file made once for the
# build. A header precompiled for each of the build's two hundred targets
# costs as much as it saves (making one takes 5-12 s), so a few are made, one
# for each kind of target:
#
#   what it links       the code        the header holds
#   no Qt               library         the standard library
#   Qt Core             library         ... and QtCore
#   Qt Widgets          library         ... and QtGui and QtWidgets
#   any of these        test code       ... and GoogleTest, when it links it
#
# and each of these once more for targets that a library they link compiles
# with -pthread (it defines _REENTRANT, which the header must see too).
#
# GCC uses a precompiled header only when the options it was made with match
# (optimisation, the Qt modules' definitions it reads); where they do not, it
# parses the headers as before (-Winvalid-pch says so). The headers each kind
# holds are ones its targets already reach through their links, so a source
# sees no declaration its target could not include itself.
#
# vorn_precompile_outside_headers() is called once every target exists. Off
# for clang (the fuzz build): its precompiled headers refuse any definition
# that differs instead of falling back.

option(VORN_PRECOMPILED_HEADERS "Share precompiled standard-library and Qt headers between targets (GCC)" ON)

set(VORN_PCH_STANDARD
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <exception> <filesystem> <functional> <iterator> <limits> <list> <map> <memory> <mutex>
  <numeric> <optional> <set> <sstream> <stdexcept> <string> <string_view> <thread> <tuple> <type_traits>
  <unordered_map> <unordered_set> <utility> <variant> <vector>)
set(VORN_PCH_QT_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QHash> <QList> <QMap> <QMetaObject> <QObject>
  <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl> <QVariant>)
set(VORN_PCH_QT_WIDGETS
  <QAction> <QApplication> <QBoxLayout> <QColor> <QEvent> <QFont> <QFontMetrics> <QIcon> <QKeyEvent> <QLabel>
  <QLineEdit> <QMenu> <QMouseEvent> <QPainter> <QPalette> <QPixmap> <QPushButton> <QRect> <QToolButton>
  <QWidget>)
set(VORN_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# What `target` compiles against through its links: `out` gets every target
# whose headers and options it receives, and `out_pthread` whether one of them
# compiles with -pthread (which defines _REENTRANT). $<LINK_ONLY:...> links
# bring no headers and are not followed.
function(vorn_compile_closure out out_pthread target)
  set(pending ${target})
  set(seen "")
  set(pthread FALSE)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    # pkg-config's targets are made GLOBAL so that they are seen from here.
    if(NOT TARGET ${current})
      continue()
    endif()
    # The target compiles with its own links and options; what it links
    # gives it their interface ones.
    if(current STREQUAL target)
      get_target_property(links ${current} LINK_LIBRARIES)
      get_target_property(options ${current} COMPILE_OPTIONS)
    else()
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
      get_target_property(options ${current} INTERFACE_COMPILE_OPTIONS)
    endif()
    if(NOT links)
      set(links "")
    endif()
    if(options MATCHES "-pthread")
      set(pthread TRUE)
    endif()
    foreach(link IN LISTS links)
      if(link AND NOT link MATCHES "[$<>]")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
  set(${out_pthread} ${pthread} PARENT_SCOPE)
endfunction()

# Every target made in `directory` and below.
function(vorn_targets_below out directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    vorn_targets_below(below "${child}")
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The host target of one kind, made on first use: an object library of one
# empty source, linked as its users are, holding the kind's header.
function(vorn_precompiled_host out qt test gtest pthread)
  set(host "VornPrecompiled_${qt}")
  if(pthread)
    string(APPEND host "_pthread")
  endif()
  if(test)
    string(APPEND host "_test")
  endif()
  if(gtest)
    string(APPEND host "_gtest")
  endif()
  if(NOT TARGET ${host})
    set(source "${CMAKE_BINARY_DIR}/precompiled/${host}.cpp")
    if(NOT EXISTS "${source}")
      file(WRITE "${source}" "// The precompiled header's host: nothing of its own.\n")
    endif()
    add_library(${host} OBJECT "${source}")
    # -Wpedantic takes GCC's extensions' feature macros away, which the
    # header's users must see as it does.
    vorn_set_warnings(${host})
    set(headers ${VORN_PCH_STANDARD})
    if(qt STREQUAL "core" OR qt STREQUAL "widgets")
      target_link_libraries(${host} PRIVATE Qt6::Core)
      list(APPEND headers ${VORN_PCH_QT_CORE})
    endif()
    if(qt STREQUAL "widgets")
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
      list(APPEND headers ${VORN_PCH_QT_WIDGETS})
    endif()
    if(gtest)
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
      list(APPEND headers ${VORN_PCH_GTEST})
    endif()
    if(test)
      vorn_compile_as_test_code(${host})
    endif()
    if(pthread)
      target_compile_options(${host} PRIVATE -pthread)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

function(vorn_precompile_outside_headers)
  if(NOT VORN_PRECOMPILED_HEADERS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  vorn_targets_below(targets "${CMAKE_SOURCE_DIR}")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    # Static libraries and test programs share headers; the rest (shared
    # libraries, the programs' mains) are a few sources with options of
    # their own.
    if(imported OR NOT (type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE"))
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    set(has_cxx FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(cpp|cc|cxx)$")
        set(has_cxx TRUE)
        break()
      endif()
    endforeach()
    if(NOT has_cxx)
      continue()
    endif()
    get_target_property(test ${target} VORN_TEST_CODE)
    if(NOT test)
      set(test FALSE)
    endif()
    if(type STREQUAL "EXECUTABLE" AND NOT test)
      continue()
    endif()
    vorn_compile_closure(closure pthread ${target})
    if("Qt6::Widgets" IN_LIST closure)
      set(qt widgets)
    elseif("Qt6::Core" IN_LIST closure)
      set(qt core)
    else()
      set(qt none)
    endif()
    set(gtest FALSE)
    if(test AND "GTest::gtest" IN_LIST closure)
      set(gtest TRUE)
    endif()
    vorn_precompiled_host(host ${qt} ${test} ${gtest} ${pthread})
    target_precompile_headers(${target} REUSE_FROM ${host})
  endforeach()
endfunction()
