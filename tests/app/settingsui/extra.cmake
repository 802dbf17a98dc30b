# The QR codes the output tab shows are read back with the same reader as the
# share tests.
target_sources(${TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/share/QrReader.cpp)

# Screenshots of the tabs in light and dark, under Xvfb; in the plain run
# those tests skip themselves.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME settingsui.Xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=Xvfb*)
  set_tests_properties(settingsui.Xvfb PROPERTIES TIMEOUT 300
    ENVIRONMENT "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/settings")
endif()

# The glossary tab's screenshots run under Xvfb (real X windows and fonts);
# in the plain offscreen run those tests skip themselves.
if(XVFB_RUN)
  add_test(NAME settingsui.GlossaryXvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${TEST_TARGET}> --gtest_filter=GlossaryXvfb*)
  set_tests_properties(settingsui.GlossaryXvfb PROPERTIES TIMEOUT 300
    ENVIRONMENT "TAVRINO_TEST_QPA=xcb;TAVRINO_ARTEFACTS=${PROJECT_BINARY_DIR}/artefacts/settings")
endif()
