# The whole game is played by the autoplay bot (built into gearduel, app/) in the test process,
# and the recommendation service is a real HTTP server on loopback.
target_sources(tests_reliability PRIVATE ${CMAKE_SOURCE_DIR}/app/Autoplay.cpp)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(tests_reliability PRIVATE PkgConfig::CPP_HTTPLIB)
