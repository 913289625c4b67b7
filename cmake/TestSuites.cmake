# One CTest test per GoogleTest test suite. The suites are listed when CTest
# runs (an executable that needs a display is only run under Xvfb) and again
# whenever the executable is newer than its list. Each test runs its suite's
# cases in one process, so a failure's output names the failing cases.

set(VELMORA_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(velmora_discover_test_suites target label)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(executable [==[$<TARGET_FILE:${target}>]==])
set(list_file [==[${list_file}]==])
if(EXISTS \"\${executable}\")
  if(NOT EXISTS \"\${list_file}\" OR \"\${executable}\" IS_NEWER_THAN \"\${list_file}\")
    set(target [==[${target}]==])
    set(label [==[${label}]==])
    set(working_dir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    include([==[${VELMORA_SUITE_LISTER}]==])
  endif()
  include(\"\${list_file}\")
else()
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
  set_tests_properties([==[${target}_NOT_BUILT]==] PROPERTIES LABELS [==[${label}]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
