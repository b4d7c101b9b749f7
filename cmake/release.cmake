# The release: Daymark-<version>.zip in build/win32/release with the
# stripped program and library, the help file and its contents, the read-me, the licence, the
# default bitmap and sounds and a sample profile. Made with every build, so
# that the tests unpack the very zip that tools/package.sh hands out.
if(DAYMARK_WIN32)
    if(NOT CMAKE_STRIP)
        message(FATAL_ERROR "no strip tool for the release")
    endif()
    set(DAYMARK_RELEASE_ZIP ${CMAKE_BINARY_DIR}/release/Daymark-${PROJECT_VERSION}.zip CACHE INTERNAL "")
    file(GLOB DAYMARK_RELEASE_DEFAULTS ${CMAKE_SOURCE_DIR}/resources/defaults/*)
    add_custom_command(OUTPUT ${DAYMARK_RELEASE_ZIP}
        COMMAND ${CMAKE_COMMAND}
                -DSTRIP=${CMAKE_STRIP}
                -DRELEASE_DIR=${CMAKE_BINARY_DIR}/release
                -DZIP_NAME=Daymark-${PROJECT_VERSION}.zip
                -DPROGRAM=$<TARGET_FILE:daymark>
                -DLIBRARY=$<TARGET_FILE:daymark_dll>
                -DHELP_FILE=${DAYMARK_HELP_FILE}
                -DHELP_CONTENTS=${DAYMARK_HELP_CONTENTS}
                -DREAD_ME=${DAYMARK_READ_ME}
                -DLICENCE=${CMAKE_SOURCE_DIR}/LICENSE
                -DPROFILE=${CMAKE_SOURCE_DIR}/resources/sample.ini
                -DDEFAULTS_DIR=${CMAKE_SOURCE_DIR}/resources/defaults
                -P ${CMAKE_SOURCE_DIR}/cmake/make_release.cmake
        DEPENDS daymark daymark_dll daymark_help ${DAYMARK_HELP_FILE} ${DAYMARK_HELP_CONTENTS} ${DAYMARK_READ_ME}
                ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/resources/sample.ini ${DAYMARK_RELEASE_DEFAULTS}
                ${CMAKE_SOURCE_DIR}/cmake/make_release.cmake
        COMMENT "Making the release Daymark-${PROJECT_VERSION}.zip")
    add_custom_target(daymark_release ALL DEPENDS ${DAYMARK_RELEASE_ZIP})
endif()
