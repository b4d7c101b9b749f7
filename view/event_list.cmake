target_sources(daymark_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/event_lines.cpp ${CMAKE_CURRENT_LIST_DIR}/list_lines.cpp)
if(DAYMARK_WIN32)
    target_sources(daymark_win PRIVATE ${CMAKE_CURRENT_LIST_DIR}/event_list.cpp ${CMAKE_CURRENT_LIST_DIR}/sounds.cpp
                                 ${CMAKE_CURRENT_LIST_DIR}/window_place.cpp)
endif()
