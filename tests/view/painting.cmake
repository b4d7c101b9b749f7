target_sources(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/paint_geometry_test.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/day_text_test.cpp)
if(DAYMARK_WIN32)
    daymark_win_test(painting_win_tests
        ${CMAKE_CURRENT_LIST_DIR}/paint_pixels.cpp
        ${CMAKE_CURRENT_LIST_DIR}/day_tile_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/paint_masked_bitmap_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/paint_window_test.cpp)
endif()
