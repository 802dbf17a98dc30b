# The same program runs twice more: on Qt's offscreen platform with two screens
# (Xvfb shows Qt one screen), and under Xvfb for real windows and screenshots.
# The plain run leaves those tests out.
tavrino_test_timeout(two_screens_timeout 120)
add_test(NAME display.TwoScreens
  COMMAND ${TEST_TARGET} --gtest_filter=TwoScreens*)
set_tests_properties(display.TwoScreens PROPERTIES TIMEOUT ${two_screens_timeout}
  ENVIRONMENT "TAVRINO_TEST_QPA=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/display/two-screens.json"
  ENVIRONMENT_MODIFICATION "${TAVRINO_TEST_SCALE_ENV}")
tavrino_xvfb_test(display.Xvfb 1920x1080x24 300
  "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/display"
  $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=Xvfb*)
