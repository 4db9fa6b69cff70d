# The include-rule test reads the source tree itself.
target_compile_definitions(tests_layers PRIVATE GD_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
