# The glossary tab's screenshots run under Xvfb (real X windows and fonts);
# in the plain offscreen run those tests skip themselves.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME settingsui.GlossaryXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=GlossaryXvfb*)
  set_tests_properties(settingsui.GlossaryXvfb PROPERTIES TIMEOUT 300
    ENVIRONMENT "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/settings")
endif()
