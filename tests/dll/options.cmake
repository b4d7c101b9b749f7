# The options dialog under Wine, its objects and resources linked in.
if(NOT DAYMARK_WIN32)
    return()
endif()
daymark_win_test(options_win_tests
    ${CMAKE_CURRENT_LIST_DIR}/dll_instance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_driver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_common_dialog_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_values_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_background_test.cpp
    $<TARGET_OBJECTS:dm_options> $<TARGET_OBJECTS:dm_common>)
target_link_libraries(options_win_tests PRIVATE comctl32 comdlg32 winmm)

# Every dialog of the library looked at on the screen at one resolution, by
# a program of its own for each, as Wine reads the resolution at the start.
add_executable(dialog_layout_probe
    ${CMAKE_CURRENT_LIST_DIR}/dll_instance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_driver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_layout_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_layout_probe.cpp
    $<TARGET_OBJECTS:dm_editor_model> $<TARGET_OBJECTS:dm_editor> $<TARGET_OBJECTS:dm_options>
    $<TARGET_OBJECTS:dm_common>)
target_link_libraries(dialog_layout_probe PRIVATE test_support comctl32 comdlg32 winmm)
target_sources(options_win_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dialog_layout_test.cpp)
add_dependencies(options_win_tests dialog_layout_probe)
