# Checks the include rules that keep the layers apart; run as a test:
#   cmake -DSOURCE_DIR=<project root> -P CheckLayers.cmake
#
# - JUCE is included only by the plug-in, the framework's adapter, the
#   command-line host, the benchmark and their tests: the framework, its contract,
#   the platform stand-ins and the module host carry none.
# - The framework's layers depend one way, abi <- util, dsp, controls <- process
#   <- views <- the middle layers (effect, plugin_api, adapter) <- entry: no file
#   includes a layer above its own. An instance owns its controls, so controls sit
#   below process; it drives its views through an interface of its own, so views
#   sit above it.
# - The module host and the command-line host see the framework only through abi.

set(juceAllowed
  plugin/ hostframework/adapter/ tenvaro-host/ bench/
  tests/plugin/ tests/tenvaro-host/ tests/support/ tests/hostframework/adapter/)

set(frameworkLayers abi util dsp process controls views effect plugin_api adapter entry)
set(rank_abi 0)
set(rank_util 1)
set(rank_dsp 1)
set(rank_controls 1)
set(rank_process 2)
set(rank_views 3)
set(rank_entry 5)
set(middleRank 4)   # any other folder of hostframework/

function(layer_rank layer out)
  if(DEFINED rank_${layer})
    set(${out} ${rank_${layer}} PARENT_SCOPE)
  else()
    set(${out} ${middleRank} PARENT_SCOPE)
  endif()
endfunction()

function(starts_with_any path prefixes out)
  foreach(prefix IN LISTS prefixes)
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

file(GLOB topLevel RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES true ${SOURCE_DIR}/*)
set(sources)
foreach(entry IN LISTS topLevel)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(\\.|build)")
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR}
      ${SOURCE_DIR}/${entry}/*.h ${SOURCE_DIR}/${entry}/*.hpp ${SOURCE_DIR}/${entry}/*.cpp)
    list(APPEND sources ${found})
  endif()
endforeach()

string(JOIN "|" layerPattern ${frameworkLayers})
set(failures "")

foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  starts_with_any("${source}" "${juceAllowed}" mayUseJuce)

  set(ownRank "")
  if(source MATCHES "^hostframework/([^/]+)/")
    layer_rank(${CMAKE_MATCH_1} ownRank)
  endif()
  starts_with_any("${source}" "host/;tenvaro-host/" isHost)
  get_filename_component(sourceDir ${source} DIRECTORY)

  foreach(line IN LISTS includes)
    if(NOT mayUseJuce AND line MATCHES "[<\"](juce_|JuceHeader)")
      string(APPEND failures "${source}: JUCE outside the plug-in and the adapter: ${line}\n")
    endif()
    set(included "")
    if(line MATCHES "\"([^\"]*\\.\\./[^\"]*)\"")
      # A path that climbs out of its folder reaches the layer it lands in.
      cmake_path(SET target NORMALIZE "${sourceDir}/${CMAKE_MATCH_1}")
      if(target MATCHES "^hostframework/(${layerPattern})/")
        set(included ${CMAKE_MATCH_1})
      endif()
    elseif(line MATCHES "[<\"](${layerPattern})/")
      set(included ${CMAKE_MATCH_1})
    endif()
    if(included)
      layer_rank(${included} includedRank)
      if(NOT ownRank STREQUAL "" AND includedRank GREATER ownRank)
        string(APPEND failures "${source}: includes the higher layer ${included}/: ${line}\n")
      elseif(isHost AND NOT included STREQUAL "abi")
        string(APPEND failures "${source}: a host sees the framework only through abi/: ${line}\n")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(failures)
  message(FATAL_ERROR "Layer rules broken:\n${failures}")
endif()
message(STATUS "Layer rules hold in ${count} files")
