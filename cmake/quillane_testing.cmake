# quillane_add_test(<name> SOURCES <files...> LIBS <targets...> [QT] [ENVIRONMENT <k=v...>])
#
# Builds one GoogleTest (or, with QT, QtTest) binary and registers it with
# CTest. GoogleTest binaries are discovered test by test; QtTest binaries run
# as one test under the offscreen platform.
#
# quillane_add_command_test(<name> <command> [<arg>...])
#
# Registers any other command (a script, a program run a second way) as a test.
#
# quillane_test_costs(<test> <seconds> [<test> <seconds>...])
#
# Says how long the long tests of this folder take (in the sanitizer build, where the suite is
# slowest), so that CTest starts them first and no processor idles at the end behind one of them:
# CTest measures costs itself, but keeps them only in the build folder it ran in, and a fresh
# clone has none.
#
# Every test, and every listing of a GoogleTest binary's tests, runs under
# scripts/lib/with-test-home: a home and XDG folders of its own, empty at the
# start and removed at the end, so the suite never reads or writes the
# settings, caches or profiles of the user who runs it.
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

set(QUILLANE_TEST_HOME ${PROJECT_SOURCE_DIR}/scripts/lib/with-test-home)

function(quillane_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "QT;GTEST_QT" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # The tests' own code is compiled without optimisation in every build: it is most of what the
  # suite compiles, and optimised with debug information it takes twice as long, while what the
  # tests exercise runs in the libraries, which keep the build's flags.
  target_compile_options(${name} PRIVATE -O0)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    quillane_add_command_test(${name} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}" TIMEOUT 300)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    # gtest_discover_tests runs the binary, for the listing and for each test, through the
    # target's emulator (CMake 3.29 and later: its launcher).
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR ${QUILLANE_TEST_HOME} TEST_LAUNCHER ${QUILLANE_TEST_HOME})
    # A case is named by its instantiation's name generator, without the printed parameter
    # CMake would otherwise append to it.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()

function(quillane_add_command_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${QUILLANE_TEST_HOME} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QUILLANE_TESTS_WITH_HOME ${name})
endfunction()

# Fails the configure step when a test in DIR or below was registered without its own home
# (a plain add_test).
function(quillane_check_test_homes dir)
  get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
  get_property(with_home GLOBAL PROPERTY QUILLANE_TESTS_WITH_HOME)
  foreach(test IN LISTS tests)
    if(NOT test IN_LIST with_home)
      message(FATAL_ERROR "test ${test} (in ${dir}) has no home of its own: register it with "
                          "quillane_add_test or quillane_add_command_test")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    quillane_check_test_homes(${subdir})
  endforeach()
endfunction()

function(quillane_test_costs)
  if(NOT BUILD_TESTING)
    return()
  endif()
  set(pairs ${ARGN})
  set(later "")
  while(pairs)
    list(POP_FRONT pairs test cost)
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES COST ${cost})
    else()
      # A GoogleTest case exists only once CTest has read its binary's listing, which it reads
      # before the files appended after it.
      string(APPEND later "set_tests_properties([==[${test}]==] PROPERTIES COST ${cost})\n")
    endif()
  endwhile()
  if(later)
    string(MD5 key "${later}")
    set(file ${CMAKE_CURRENT_BINARY_DIR}/test_costs_${key}.cmake)
    file(WRITE ${file} "${later}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
  endif()
endfunction()
