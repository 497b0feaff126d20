# JUCE module settings shared by every target that compiles JUCE's modules, so that the plug-in,
# the tests and the test host agree on them.

if (DORVANE_SYSTEM_IMAGE_LIBS)
    find_package (PkgConfig REQUIRED)
    pkg_check_modules (DORVANE_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg zlib)
endif()

function (dorvane_configure_juce target)
    target_compile_definitions (${target} PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_VST3_CAN_REPLACE_VST2=0)

    if (DORVANE_SYSTEM_IMAGE_LIBS)
        target_compile_definitions (${target} PUBLIC
            JUCE_INCLUDE_PNGLIB_CODE=0
            JUCE_INCLUDE_JPEGLIB_CODE=0
            JUCE_INCLUDE_ZLIB_CODE=0)
        target_link_libraries (${target} PRIVATE PkgConfig::DORVANE_IMAGE_LIBS)
    endif()
endfunction()
