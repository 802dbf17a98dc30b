# The application under a real X server as well (Xvfb), beside the offscreen run.
tavrino_xvfb_test(endtoend.Xvfb 1920x1080x24 300 "TAVRINO_TEST_QPA=xcb" $<TARGET_FILE:${TEST_TARGET}>)
