# The options dialog (DMConfigure), an object library so that tests link it
# straight into a test program with its resources.
add_library(dm_options OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/options_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_values.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_general.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_colors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_sounds.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options_background.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bitmap_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/options.rc)
target_include_directories(dm_options PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(dm_options PRIVATE WINVER=0x0400 _WIN32_WINNT=0x0400 _WIN32_IE=0x0400)
target_compile_options(dm_options PRIVATE ${DAYMARK_DLL_LEAN_FLAGS})
