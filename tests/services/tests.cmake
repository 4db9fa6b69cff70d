# The recommendation and promotion-picture tests talk to a real HTTP server on loopback.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(tests_services PRIVATE PkgConfig::CPP_HTTPLIB)
