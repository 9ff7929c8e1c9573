# JUCE's modules compiled once into one static library that every JUCE target links.
# juce::juce_* are INTERFACE targets that carry the module sources, so they are linked
# PRIVATE here only; linking them elsewhere would compile JUCE again.
add_library(juce_modules STATIC)
target_link_libraries(juce_modules
  PRIVATE
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_gui_extra
    juce::juce_audio_basics
    juce::juce_audio_formats
    juce::juce_audio_processors
  PUBLIC
    juce::juce_recommended_config_flags)
# Debian's JUCE uses the system's libpng and libjpeg, which only juce_add_* targets
# link; for Windows, the build's own (cmake/WindowsBuild.cmake).
if(WIN32)
  target_link_libraries(juce_modules PUBLIC tenvaro_image_libraries)
else()
  target_link_libraries(juce_modules PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
target_compile_definitions(juce_modules
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_LOG_ASSERTIONS=1
  INTERFACE
    $<TARGET_PROPERTY:juce_modules,COMPILE_DEFINITIONS>)
target_include_directories(juce_modules SYSTEM
  INTERFACE
    $<TARGET_PROPERTY:juce_modules,INCLUDE_DIRECTORIES>)

# JUCE's own warnings (on Windows, MinGW's "DirectWrite not currently implemented")
# are not the project's to mend: a build that turns warnings into errors leaves them warnings.
set_target_properties(juce_modules PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
