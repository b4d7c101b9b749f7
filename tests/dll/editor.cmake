# Wine tests of the event editor and the about box: the dialogs linked into
# the test program with their resources, and the built library itself.
if(NOT DAYMARK_WIN32)
    return()
endif()
daymark_win_test(editor_win_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/dll_instance.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/editor_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/editor_dialog_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/editor_changes_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/about_box_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/editor_library_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/editor_repeat_test.cpp
    ${CMAKE_SOURCE_DIR}/companion/repeating_bridge.cpp
    $<TARGET_OBJECTS:dm_editor_model> $<TARGET_OBJECTS:dm_editor> $<TARGET_OBJECTS:dm_common>)
target_link_libraries(editor_win_tests PRIVATE comctl32 comdlg32)
# The built library, found from the test program's own folder.
file(RELATIVE_PATH library_path ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_BINARY_DIR}/bin/DAYMARK.DLL)
target_compile_definitions(editor_win_tests PRIVATE DAYMARK_DLL_RELATIVE_PATH="${library_path}")
add_dependencies(editor_win_tests daymark_dll)

# A module with a version of its own, owning the about box in its test.
add_library(about_owner SHARED ${CMAKE_CURRENT_SOURCE_DIR}/about_owner.rc)
set_target_properties(about_owner PROPERTIES PREFIX "" LINKER_LANGUAGE C
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(editor_win_tests about_owner)
