# The programs whose code writes numbers for machines (JSON, CSS, file formats)
# run a second time under a German locale, which writes a decimal comma: the
# test main's application takes the locale from LC_ALL, for the C library and
# for Qt alike. scripts/setup --tests generates de_DE.UTF-8.
tavrino_test_timeout(decimal_comma_timeout 600)
foreach(folder base flow settings text audience)
  add_test(NAME decimal-comma.${folder} COMMAND test_core_${folder})
  set_tests_properties(decimal-comma.${folder} PROPERTIES
    TIMEOUT ${decimal_comma_timeout}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=de_DE.UTF-8;LANG=de_DE.UTF-8"
    ENVIRONMENT_MODIFICATION "${TAVRINO_TEST_SCALE_ENV}")
endforeach()
