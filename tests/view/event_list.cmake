target_sources(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/event_lines_test.cpp ${CMAKE_CURRENT_LIST_DIR}/list_lines_test.cpp)
if(DAYMARK_WIN32)
    daymark_win_test(event_list_win_tests ${CMAKE_CURRENT_LIST_DIR}/event_list_test.cpp)
endif()
