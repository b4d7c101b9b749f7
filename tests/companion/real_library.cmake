# The program's bridge driving the real DAYMARK.DLL: the built library is
# copied beside a test program of its own, where the bridge looks for it.
daymark_win_test(real_library_win_tests ${CMAKE_CURRENT_LIST_DIR}/real_library_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/../app/app_fixture.cpp $<TARGET_OBJECTS:daymark_resources>)
set_target_properties(real_library_win_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/real)
add_dependencies(real_library_win_tests daymark_dll)
add_custom_command(TARGET real_library_win_tests POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:daymark_dll>
                           ${CMAKE_CURRENT_BINARY_DIR}/real/DAYMARK.DLL)
