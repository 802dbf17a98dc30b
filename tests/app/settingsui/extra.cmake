# Screenshots of the settings window under a real X server.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME settingsui.Xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1000x24" $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=XvfbSettings*)
  set_tests_properties(settingsui.Xvfb PROPERTIES TIMEOUT 180
    ENVIRONMENT "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/settings")
endif()
