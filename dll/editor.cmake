# The event editor and the about box of DAYMARK.DLL, with their resources.
add_library(dm_editor OBJECT event_editor.cpp editor_lists.cpp editor_help.cpp repeat_controls.cpp about_box.cpp
            editor.rc)
target_include_directories(dm_editor PRIVATE ${CMAKE_SOURCE_DIR} ${DAYMARK_GENERATED_DIR})
target_compile_definitions(dm_editor PRIVATE WINVER=0x0400 _WIN32_WINNT=0x0400 _WIN32_IE=0x0400)
target_compile_options(dm_editor PRIVATE ${DAYMARK_DLL_LEAN_FLAGS})
