# The scripted backend of the translation tests drives the manager's figures.
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
