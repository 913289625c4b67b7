# Run by CTest (see TestSuites.cmake): lists the suites of one test
# executable and writes one add_test per suite into list_file.
# Inputs: executable, target, label, working_dir, list_file.

execute_process(
  COMMAND "${executable}" --gtest_list_tests
  WORKING_DIRECTORY "${working_dir}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${executable} failed (${result}):\n${listing}\n${listing_errors}")
endif()

set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite line starts in the first column and its name ends with a dot
  # ("Suite." or "Prefix/Suite/0.", maybe followed by a type comment).
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_" OR suite MATCHES "/DISABLED_")
      continue()
    endif()
    set(name "${target}.${suite}")
    string(APPEND script
      "add_test([==[${name}]==] [==[${executable}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${label}]==] WORKING_DIRECTORY [==[${working_dir}]==])\n")
  endif()
endforeach()
file(WRITE "${list_file}" "${script}")
