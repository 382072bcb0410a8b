# Test helpers: one executable per test file, run by ctest without a display.
find_package(GTest REQUIRED)

set(VLM_TEST_ENV "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;QT_LOGGING_RULES=*.debug=false;QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
set(VLM_TIMEOUT_FACTOR 1)
if(VLM_SANITIZE)
  # The first finding ends the test with a failure; a leak fails it at its end.
  # What libraries outside this tree keep until the process ends is listed in
  # tests/lsan.supp.
  list(APPEND VLM_TEST_ENV
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  set(VLM_TIMEOUT_FACTOR 3)  # the instrumented tests run slower
endif()

# Tests the sanitizer run (scripts/test.sh) leaves out, each with its reason.
# They carry the label "no-sanitizer"; run them there with ctest -L no-sanitizer.
set(VLM_SANITIZER_EXCLUDED
  # Runs the MinGW cross-compiler on the Windows sources: nothing of ours executes.
  platform_mingw_cross
  # Packages the build's programs: those of the sanitizer build are no
  # release and need the sanitizers' runtime, which no package names.
  install_packages
  # Drives the client under Xvfb to make the guide's pictures: what it checks
  # is the pictures, and the windows run under the sanitizers in their own
  # tests.
  install_guide_pictures
  # The online backup is sqlite3's own; the server itself runs under the
  # sanitizers in test_server_log.
  install_backup)

# Labels of a test: "no-sanitizer" for the ones listed above.
function(vlm_test_labels name)
  if(name IN_LIST VLM_SANITIZER_EXCLUDED)
    set_property(TEST ${name} APPEND PROPERTY LABELS no-sanitizer)
  endif()
endfunction()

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
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${VLM_TIMEOUT_FACTOR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${T_TIMEOUT})
  vlm_test_labels(${name})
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
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${VLM_TIMEOUT_FACTOR}")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${T_TIMEOUT})
  vlm_test_labels(${name})
endfunction()

# The server's tests run a second time on PostgreSQL, as NAME_pg: the same
# executable, its database made on a throwaway cluster that a ctest fixture
# starts (scripts/pgcluster.sh) before the first of them and removes after
# the last. Only where PostgreSQL's programs are installed.
file(GLOB VLM_PG_INITDB /usr/lib/postgresql/*/bin/initdb)
function(vlm_also_on_postgresql name)
  if(NOT VLM_PG_INITDB)
    return()
  endif()
  set(_dir "${CMAKE_BINARY_DIR}/pgcluster")
  get_property(_fixture GLOBAL PROPERTY VLM_PG_FIXTURE)
  if(NOT _fixture)
    add_test(NAME pgcluster_start COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/pgcluster.sh" start "${_dir}")
    add_test(NAME pgcluster_stop COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/pgcluster.sh" stop "${_dir}")
    set_tests_properties(pgcluster_start PROPERTIES FIXTURES_SETUP vlm_pg TIMEOUT 120)
    set_tests_properties(pgcluster_stop PROPERTIES FIXTURES_CLEANUP vlm_pg TIMEOUT 120)
    set_property(GLOBAL PROPERTY VLM_PG_FIXTURE 1)
  endif()
  add_test(NAME ${name}_pg COMMAND ${name})
  get_test_property(${name} ENVIRONMENT _env)
  get_test_property(${name} TIMEOUT _timeout)
  set_tests_properties(${name}_pg PROPERTIES
    ENVIRONMENT "${_env};VLM_TEST_PG_DIR=${_dir}"
    TIMEOUT ${_timeout}
    FIXTURES_REQUIRED vlm_pg)
  vlm_test_labels(${name}_pg)
endfunction()
