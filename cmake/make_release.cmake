# Run by the release target (cmake -P): lays out the release folder and zips
# it. The program and the library are stripped of their symbols; the text
# files get Windows line ends.
set(folder ${RELEASE_DIR}/Daymark)
file(REMOVE_RECURSE ${RELEASE_DIR})
file(MAKE_DIRECTORY ${folder})
foreach(binary ${PROGRAM} ${LIBRARY})
    get_filename_component(name ${binary} NAME)
    execute_process(COMMAND ${STRIP} -o ${folder}/${name} ${binary} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "could not strip ${binary}")
    endif()
endforeach()
file(GLOB defaults ${DEFAULTS_DIR}/*)
file(COPY ${HELP_FILE} ${HELP_CONTENTS} ${READ_ME} ${defaults} DESTINATION ${folder})
configure_file(${LICENCE} ${folder}/LICENSE.TXT @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROFILE} ${folder}/daymark.ini @ONLY NEWLINE_STYLE CRLF)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP_NAME} --format=zip Daymark
                WORKING_DIRECTORY ${RELEASE_DIR} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "could not make ${ZIP_NAME}")
endif()
