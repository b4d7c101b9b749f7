# Background bitmap: header checks, tiling geometry and tile copies in the
# core, reading, palette and drawing (and the window background erase) in
# the glue.
target_sources(daymark_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dib_header.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tile_copies.cpp)
if(DAYMARK_WIN32)
    target_sources(daymark_win PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/background_bitmap.cpp
        ${CMAKE_CURRENT_LIST_DIR}/window_background.cpp)
endif()
