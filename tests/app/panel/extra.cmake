# Screenshots of the control panel and the status-area menu under a real X server.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME panel.Xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=Xvfb*)
  set_tests_properties(panel.Xvfb PROPERTIES TIMEOUT 180
    ENVIRONMENT "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/panel")
endif()
