target_sources(daymark_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/paint_geometry.cpp ${CMAKE_CURRENT_LIST_DIR}/day_text.cpp)
if(DAYMARK_WIN32)
    target_sources(daymark_win PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/day_tile.cpp
        ${CMAKE_CURRENT_LIST_DIR}/day_button_texts.cpp
        ${CMAKE_CURRENT_LIST_DIR}/keyboard_cues.cpp
        ${CMAKE_CURRENT_LIST_DIR}/window_paint.cpp
        ${CMAKE_CURRENT_LIST_DIR}/regional_texts.cpp
        ${CMAKE_CURRENT_LIST_DIR}/masked_bitmap.cpp)
endif()
