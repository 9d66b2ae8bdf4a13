# The labels whose test programs run a second time under a comma-decimal locale:
# numbers and hours as text, day entry, the windows of the shell and currency,
# reports and the tools. Those passes carry the label "comma-locale" (ctest -L
# comma-locale runs them alone).
set(ORV_COMMA_LOCALE_LABELS numbers dayentry windows reports tools)

# orv_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [GUI])
# Builds one GoogleTest program and registers its tests with CTest. The test main
# runs every test offscreen with a pinned time zone, locale and font, and points
# the settings store at a private folder. Page images of the PDFs a test
# checks are kept in the calling build folder (ORV_SCREENSHOT_DIR). A program with
# a label of ORV_COMMA_LOCALE_LABELS is registered again as "<test>@de_DE", run
# with the C library's locale de_DE.UTF-8 (ORV_TEST_LOCALE); on a machine without
# that locale those tests say so and count as skipped.
function(orv_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_GUI)
    target_link_libraries(${T_NAME} PRIVATE orv_test_main_gui ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE orv_test_main ${T_LIBS})
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    # The discovered tests keep only the first variable of a list, so the test
    # main pins the platform, time zone and locale itself.
    PROPERTIES ENVIRONMENT "ORV_SCREENSHOT_DIR=${CMAKE_CURRENT_BINARY_DIR}")
  set(comma_pass FALSE)
  foreach(label ${T_LABELS})
    if(label IN_LIST ORV_COMMA_LOCALE_LABELS)
      set(comma_pass TRUE)
    endif()
  endforeach()
  if(comma_pass)
    # Its own working folder: images the pass saves never race the first pass's.
    set(pass_dir ${CMAKE_CURRENT_BINARY_DIR}/comma-locale)
    file(MAKE_DIRECTORY ${pass_dir})
    gtest_discover_tests(${T_NAME}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_SUFFIX "@de_DE"
      WORKING_DIRECTORY ${pass_dir}
      PROPERTIES ENVIRONMENT "ORV_TEST_LOCALE=de_DE.UTF-8" LABELS comma-locale SKIP_RETURN_CODE 77)
  endif()
endfunction()

# orv_add_xvfb_test(NAME target [PLATFORM xcb|offscreen] [TIMEOUT seconds])
# Registers a test program that needs an X display: xvfb-run starts Xvfb on a free
# display for it alone, with the openbox window manager (scripts/with-window-manager.sh)
# so windows get frames and focus as on a desktop, and stops both after; the PNGs it
# saves land in the calling build folder (ORV_SCREENSHOT_DIR). PLATFORM is the test
# program's own Qt platform (default xcb). Without xvfb-run the test fails and says
# why, rather than passing unseen.
function(orv_add_xvfb_test)
  cmake_parse_arguments(X "" "NAME;PLATFORM;TIMEOUT" "" ${ARGN})
  if(NOT X_PLATFORM)
    set(X_PLATFORM xcb)
  endif()
  if(NOT X_TIMEOUT)
    set(X_TIMEOUT 120)
  endif()
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME ${X_NAME}
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp"
                     ${PROJECT_SOURCE_DIR}/scripts/with-window-manager.sh $<TARGET_FILE:${X_NAME}>)
  else()
    add_test(NAME ${X_NAME}
             COMMAND ${CMAKE_COMMAND} -E echo "xvfb-run is not installed (scripts/install-deps.sh installs it)")
    set_tests_properties(${X_NAME} PROPERTIES WILL_FAIL TRUE)
  endif()
  # One at a time: "xvfb-run -a" picks the first free display, and two started at
  # once can pick the same one, when the second fails to start.
  set_tests_properties(${X_NAME} PROPERTIES
    RESOURCE_LOCK xvfb_display
    TIMEOUT ${X_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=${X_PLATFORM};ORV_SCREENSHOT_DIR=${CMAKE_CURRENT_BINARY_DIR};TZ=Australia/Brisbane;LC_ALL=C.UTF-8")
endfunction()
