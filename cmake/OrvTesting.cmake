# orv_add_test(NAME name SOURCES ... LIBS ... [GUI])
# Builds one GoogleTest program and registers its tests with CTest. Every test
# runs offscreen with a pinned time zone; the test main pins locale and font and
# points the settings store at a private folder.
function(orv_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE orv_test_main_gui ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE orv_test_main ${T_LIBS})
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Australia/Brisbane;LC_ALL=C.UTF-8")
endfunction()
