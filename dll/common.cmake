# What the library's dialogs share: where they open on the screen.
add_library(dm_common OBJECT dialog_position.cpp)
target_include_directories(dm_common PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(dm_common PRIVATE WINVER=0x0400 _WIN32_WINNT=0x0400 _WIN32_IE=0x0400)
target_compile_options(dm_common PRIVATE ${DAYMARK_DLL_LEAN_FLAGS})
