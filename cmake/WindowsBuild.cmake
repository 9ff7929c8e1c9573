# What a build for Windows (cmake/mingw-w64-x86_64.cmake, cmake/mingw-w64-i686.cmake)
# needs besides the sources: the PNG and JPEG libraries that JUCE links, which
# Debian has only as source for Windows; JUCE from a copy of its modules; and
# GoogleTest from its sources. The 64-bit build has everything, its tests run
# under wine64 (this file's emulator); the 32-bit build has the product module
# alone, since this machine runs no 32-bit code.

set(tenvaro_windows_triplet ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)

# Only the product module for 32 bits.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(TENVARO_PRODUCT_MODULE_ONLY ON)
  set(tenvaro_pe_format pei-i386 PE32)
else()
  set(TENVARO_PRODUCT_MODULE_ONLY OFF)
  set(tenvaro_pe_format pei-x86-64 PE32+)
endif()

# How the export check (tests/hostframework/entry/CheckModuleExports.cmake) reads a
# module: nm reads no PE file.
list(GET tenvaro_pe_format 0 format)
list(GET tenvaro_pe_format 1 magic)
set(tenvaro_module_check_options -DOBJDUMP=${tenvaro_windows_triplet}-objdump -DFORMAT=${format} -DMAGIC=${magic})

# Every executable and DLL carries its C and C++ runtimes, so that it needs only
# Windows' own DLLs and the stand-ins beside it; static linking also takes
# zlib's static library where Debian's JUCE names plain `z`. The runtimes'
# symbols stay out of the stand-ins' export table, which holds all of their own.
add_link_options(-static -Wl,--exclude-libs,libstdc++.a:libgcc.a:libgcc_eh.a:libwinpthread.a:libpthread.a:libmingwex.a:libmingw32.a)

# PNG and JPEG, built once per build folder from Debian's source packages.
set(tenvaro_image_libraries ${CMAKE_BINARY_DIR}/image-libraries)
if(NOT EXISTS ${tenvaro_image_libraries}/built)
  message(STATUS "Building the PNG and JPEG libraries for ${tenvaro_windows_triplet}")
  execute_process(
    COMMAND sh ${PROJECT_SOURCE_DIR}/tools/windows/build-image-libraries.sh ${tenvaro_windows_triplet} ${tenvaro_image_libraries}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the PNG and JPEG libraries for ${tenvaro_windows_triplet} could not be built")
  endif()
endif()
add_library(tenvaro_image_libraries INTERFACE)
target_include_directories(tenvaro_image_libraries SYSTEM INTERFACE ${tenvaro_image_libraries}/include)
target_link_libraries(tenvaro_image_libraries INTERFACE
  ${tenvaro_image_libraries}/lib/libpng16.a ${tenvaro_image_libraries}/lib/libjpeg.a
  ${CMAKE_FIND_ROOT_PATH}/lib/libz.a)

# JUCE's modules from a copy in the build folder: 32-bit MinGW needs one line of
# juce_core changed, which the system's files keep as they are. The modules are
# added as Debian's JUCE package adds them, without its package search (which
# knows only the build machine's word size).
set(JUCE_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE CMake files")
set(JUCE_SOURCE_MODULES_DIR /usr/share/juce/modules CACHE PATH "Debian's JUCE modules")
set(tenvaro_juce_modules juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
                         juce_gui_extra juce_audio_basics juce_audio_formats juce_audio_processors)

if(NOT TENVARO_FRAMEWORK_ONLY)
  set(copy ${CMAKE_BINARY_DIR}/juce-modules)
  foreach(module IN LISTS tenvaro_juce_modules)
    if(NOT EXISTS ${copy}/${module})
      file(COPY ${JUCE_SOURCE_MODULES_DIR}/${module} DESTINATION ${copy})
    endif()
  endforeach()
  # 32-bit MinGW has its own __uuidof, which JUCE's stand-in must not replace.
  set(comPointers ${copy}/juce_core/native/juce_win32_ComSmartPtr.h)
  file(READ ${comPointers} text)
  string(REPLACE "#if (JUCE_MINGW && JUCE_32BIT) || (! defined (_MSC_VER) && ! defined (__uuidof))"
                 "#if ! defined (_MSC_VER) && ! defined (__uuidof)" patched "${text}")
  if(NOT patched STREQUAL text)
    file(WRITE ${comPointers} "${patched}")
  endif()

  set(JUCE_MODULES_DIR ${copy} CACHE INTERNAL "The path to JUCE modules")
  include(${JUCE_CMAKE_DIR}/JUCEModuleSupport.cmake)
  include(${JUCE_CMAKE_DIR}/JUCEUtils.cmake)
  add_executable(juce::juceaide IMPORTED)
  set_target_properties(juce::juceaide PROPERTIES IMPORTED_LOCATION /usr/lib/x86_64-linux-gnu/juce/juceaide)
  foreach(module IN LISTS tenvaro_juce_modules)
    juce_add_module(${copy}/${module} ALIAS_NAMESPACE juce)
  endforeach()
endif()

# GoogleTest from Debian's sources (googletest), for the 64-bit tests. The tests
# are listed when they run, not after the build: each listing would start wine.
if(NOT TENVARO_PRODUCT_MODULE_ONLY)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  set_target_properties(gtest gtest_main gmock gmock_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/windows/wine-run.sh ${CMAKE_BINARY_DIR})
endif()
