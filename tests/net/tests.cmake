# The web-request tests talk to real HTTP and HTTPS servers on loopback.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(GD_OPENSSL REQUIRED IMPORTED_TARGET openssl)
target_link_libraries(tests_net PRIVATE PkgConfig::CPP_HTTPLIB PkgConfig::GD_OPENSSL)
