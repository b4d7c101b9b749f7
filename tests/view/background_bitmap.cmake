# Background bitmap tests: header checks in the core tests, reading and
# drawing under Wine, and the public BMP suite when it is at hand.
target_sources(core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/dib_header_test.cpp)
if(DAYMARK_WIN32)
    daymark_win_test(bitmap_win_tests
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_fixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_read_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_paint_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_corpus_test.cpp)
    # The suite lives beside the checkout (or beside the folder of worktrees);
    # Wine sees the host's root as drive Z:.
    set(bmpsuite "")
    foreach(candidate ${CMAKE_SOURCE_DIR}/../shared/bmpsuite ${CMAKE_SOURCE_DIR}/../../shared/bmpsuite)
        if(NOT bmpsuite AND IS_DIRECTORY ${candidate})
            get_filename_component(bmpsuite ${candidate} REALPATH)
        endif()
    endforeach()
    if(bmpsuite)
        set(bmpsuite "Z:${bmpsuite}")
    endif()
    target_compile_definitions(bitmap_win_tests PRIVATE BMPSUITE_DIR="${bmpsuite}")
endif()
