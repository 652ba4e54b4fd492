# Bundles each page test (CommonJS for node, jsdom kept external) and runs
# them with node's test runner.
file(GLOB tests "${TESTS}/*.test.mjs")
file(MAKE_DIRECTORY "${OUT}")
set(bundles "")
foreach(test IN LISTS tests)
  get_filename_component(name "${test}" NAME_WE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=${DEPS}" "${ESBUILD}" "${test}" --bundle --platform=node
      --format=cjs --external:jsdom "--alias:vorn-chart-themes=${THEMES}" "--outfile=${OUT}/${name}.cjs" --log-level=warning
    RESULT_VARIABLE bundled)
  if(NOT bundled EQUAL 0)
    message(FATAL_ERROR "could not bundle ${test}")
  endif()
  list(APPEND bundles "${OUT}/${name}.cjs")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "NODE_PATH=${DEPS}" "VORN_FORMAT_CASES=${FORMAT_CASES}" "${NODE}" --test ${bundles} RESULT_VARIABLE passed)
if(NOT passed EQUAL 0)
  message(FATAL_ERROR "page tests failed")
endif()
