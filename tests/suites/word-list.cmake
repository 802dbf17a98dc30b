# The committed common-word list must be what scripts/make-word-list.py makes
# from the installed jieba dictionary. Skipped (exit 77) without the dictionary.
find_program(TAVRINO_PYTHON3 python3)
if(TAVRINO_PYTHON3)
  add_test(NAME WordList.CommittedFileMatchesScript
    COMMAND ${TAVRINO_PYTHON3} ${PROJECT_SOURCE_DIR}/scripts/make-word-list.py --check
      --out ${PROJECT_SOURCE_DIR}/resources/wordlists/zh-common-words.bin)
  tavrino_test_timeout(word_list_timeout 120)
  set_tests_properties(WordList.CommittedFileMatchesScript PROPERTIES SKIP_RETURN_CODE 77
    TIMEOUT ${word_list_timeout})
endif()
