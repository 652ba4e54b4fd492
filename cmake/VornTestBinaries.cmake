# Test, fuzz and benchmark executables link every library they reach, and the
# libraries' debug information made each of them 250 MB: a build folder held
# 7 GB of it that no one reads (a failing assertion names its file and line
# without it). Those executables are linked without debug sections; the
# programs we ship (the application, its runner, agent and file provider)
# keep theirs for crash reports. Their own sources are compiled without debug
# information too: the linker would drop it, and writing it was a tenth of
# the time of compiling the tests.
#
#   vorn_strip_debug_of_test_executables(<directory>)
#
# walks <directory> and its subdirectories once every target is defined.
function(vorn_strip_debug_of_test_executables directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND target MATCHES "(Tests?|Fuzzer|[Bb]ench.*)$|^vorn-.*bench")
      target_link_options(${target} PRIVATE "LINKER:--strip-debug")
      target_compile_options(${target} PRIVATE -g0)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vorn_strip_debug_of_test_executables("${subdirectory}")
  endforeach()
endfunction()
