# The include directions and binding rules of docs/ARCHITECTURE.md, checked on
# the source tree; and the checker's own test.
find_program(TAVRINO_PYTHON3 python3)
if(TAVRINO_PYTHON3)
  find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
  set(qt_module_dirs)
  foreach(target Qt6::Gui Qt6::Widgets)
    get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir ${dirs})
      if(dir MATCHES "/Qt(Gui|Widgets)$")
        list(APPEND qt_module_dirs ${dir})
      endif()
    endforeach()
  endforeach()
  add_test(NAME IncludeRules.TreeKeepsTheRules
    COMMAND ${TAVRINO_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/suites/include_rules.py
      --root ${PROJECT_SOURCE_DIR} --qt-headers ${qt_module_dirs})
  add_test(NAME IncludeRules.CheckerFindsEachBreach
    COMMAND ${TAVRINO_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/suites/include_rules_test.py)
  tavrino_test_timeout(include_rules_timeout 60)
  set_tests_properties(IncludeRules.TreeKeepsTheRules IncludeRules.CheckerFindsEachBreach PROPERTIES
    TIMEOUT ${include_rules_timeout})
endif()
