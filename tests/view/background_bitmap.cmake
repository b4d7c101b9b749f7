# Background bitmap tests: header checks in the core tests, reading and
# drawing under Wine, and the public BMP suite when it is at hand.
target_sources(core_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/dib_header_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tile_copies_test.cpp)
if(DAYMARK_WIN32)
    daymark_win_test(bitmap_win_tests
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_fixtures.cpp
        ${CMAKE_CURRENT_LIST_DIR}/paint_pixels.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_read_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_paint_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_tiling_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/bitmap_corpus_test.cpp)
    # The suite lives beside the checkout (or beside the folder of worktrees);
    # Wine sees the host's root as drive Z:.
    set(bmpsuite "")
    foreach(candidate ${CMAKE_SOURCE_DIR}/../shared/bmpsuite ${CMAKE_SOURCE_DIR}/../../shared/bmpsuite)
        if(NOT bmpsuite AND IS_DIRECTORY ${candidate})
            get_filename_component(bmpsuite ${candidate} REALPATH)
        endif()
    endforeach()
    # ImageMagick decodes the suite's good files once, as raw 8-bit RGB rows
    # from the top, for the drawn pixels to be compared with.
    find_program(IMAGEMAGICK_CONVERT convert)
    set(reference "")
    if(bmpsuite AND IMAGEMAGICK_CONVERT)
        set(reference ${CMAKE_CURRENT_BINARY_DIR}/bmpsuite-reference)
        file(GLOB good_files RELATIVE ${bmpsuite} ${bmpsuite}/g/*.bmp)
        set(decoded "")
        foreach(name ${good_files})
            add_custom_command(OUTPUT ${reference}/${name}.rgb
                COMMAND ${CMAKE_COMMAND} -E make_directory ${reference}/g
                COMMAND ${IMAGEMAGICK_CONVERT} ${bmpsuite}/${name} -depth 8 rgb:${reference}/${name}.rgb
                DEPENDS ${bmpsuite}/${name} VERBATIM)
            list(APPEND decoded ${reference}/${name}.rgb)
        endforeach()
        add_custom_target(bmpsuite_reference DEPENDS ${decoded})
        add_dependencies(bitmap_win_tests bmpsuite_reference)
        get_filename_component(reference ${reference} REALPATH)
        set(reference "Z:${reference}")
    endif()
    if(bmpsuite)
        set(bmpsuite "Z:${bmpsuite}")
    endif()
    target_compile_definitions(bitmap_win_tests PRIVATE BMPSUITE_DIR="${bmpsuite}"
                               BMPSUITE_REFERENCE_DIR="${reference}")
endif()
