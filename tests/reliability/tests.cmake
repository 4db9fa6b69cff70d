# The whole game is played by the autoplay bot (the gd_autoplay library) in the test process,
# and the recommendation service is a real HTTP server on loopback.
target_link_libraries(tests_reliability PRIVATE gd_autoplay)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(tests_reliability PRIVATE PkgConfig::CPP_HTTPLIB)
