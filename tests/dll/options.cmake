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
