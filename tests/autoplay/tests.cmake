# The tests run the program and also drive the bot (the gd_autoplay library) in the test process.
target_link_libraries(tests_autoplay PRIVATE gd_autoplay)
add_dependencies(tests_autoplay gearduel)
