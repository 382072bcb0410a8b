# Test helpers: one executable per test file, run by ctest without a display.
find_package(GTest REQUIRED)

set(VLM_TEST_ENV "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;QT_LOGGING_RULES=*.debug=false;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")

# Each test gets a settings folder of its own in the build tree, so that no
# test reads or writes the settings ("ayar.ini") of the user running it.
function(_vlm_test_env name out)
  set(${out} "${VLM_TEST_ENV};VLM_AYAR_KLASORU=${CMAKE_BINARY_DIR}/test-ayar/${name}" PARENT_SCOPE)
endfunction()

# vlm_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y [TIMEOUT s])
function(vlm_add_gtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  _vlm_test_env(${name} _env)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${T_TIMEOUT})
endfunction()

# vlm_add_qtest(NAME SOURCES a.cpp LIBS x y [TIMEOUT s])
function(vlm_add_qtest name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  _vlm_test_env(${name} _env)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${T_TIMEOUT})
endfunction()
