# The balance tests drive the simulator of tools/balance/ in the test process, and run the tool.
file(GLOB BALANCE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/balance/*.cpp)
list(FILTER BALANCE_SOURCES EXCLUDE REGEX "/main\\.cpp$")
target_sources(tests_balance PRIVATE ${BALANCE_SOURCES})
add_dependencies(tests_balance gearduel-balance)
