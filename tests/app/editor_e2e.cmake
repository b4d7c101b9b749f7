# The real program and its editor of repeating events, by keys alone, and
# with a library of the older form: the same objects, but only the three
# entry points a library had before the repeating events.
if(NOT DAYMARK_WIN32)
    return()
endif()
add_library(older_daymark_dll SHARED ${CMAKE_SOURCE_DIR}/dll/dll_main.cpp ${CMAKE_CURRENT_LIST_DIR}/older_library.def
            $<TARGET_OBJECTS:dm_common> $<TARGET_OBJECTS:dm_editor_model> $<TARGET_OBJECTS:dm_editor>
            $<TARGET_OBJECTS:dm_options>)
set_target_properties(older_daymark_dll PROPERTIES PREFIX "" OUTPUT_NAME DAYMARK SUFFIX ".DLL"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/older)
target_include_directories(older_daymark_dll PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(older_daymark_dll PRIVATE daymark_core user32 gdi32 comdlg32 winmm comctl32)
target_link_options(older_daymark_dll PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup -Wl,--subsystem,windows:4.0)

daymark_win_test(editor_e2e_win_tests ${CMAKE_CURRENT_LIST_DIR}/editor_e2e_test.cpp)
target_compile_definitions(editor_e2e_win_tests PRIVATE DAYMARK_EXE="$<TARGET_FILE:daymark>"
                           OLDER_DAYMARK_DLL="$<TARGET_FILE:older_daymark_dll>" DAYMARK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(editor_e2e_win_tests daymark daymark_dll older_daymark_dll daymark_help)
