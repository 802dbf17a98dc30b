# The whole application and the test support's stream flood.
target_link_libraries(PanelChurnBench PRIVATE TavrinoApp tavrino_test_main)
