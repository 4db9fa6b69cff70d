# The bot is built into gearduel (app/); the tests run the program and also drive the bot in the
# test process.
target_sources(tests_autoplay PRIVATE ${CMAKE_SOURCE_DIR}/app/Autoplay.cpp)
add_dependencies(tests_autoplay gearduel)
