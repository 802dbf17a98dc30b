# The application under a real X server as well (Xvfb), beside the offscreen run.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME endtoend.Xvfb
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1920x1080x24" $<TARGET_FILE:${TEST_TARGET}>)
  set_tests_properties(endtoend.Xvfb PROPERTIES TIMEOUT 300 ENVIRONMENT "TAVRINO_TEST_QPA=xcb")
endif()
