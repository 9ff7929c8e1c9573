# Runs the layer check on small trees of one file each and fails unless it refuses
# every break of a rule, with its reason, and lets every allowed include pass:
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P CheckLayersTest.cmake
#
# Each case: the file, the include line it holds, and what the check must say
# (empty where the include is allowed).
cmake_minimum_required(VERSION 3.22)

set(cases
  "hostframework/util/A.cpp|#include \"entry/PlugInEntry.h\"|includes the higher layer entry/"
  "hostframework/util/A.cpp|#include \"../entry/PlugInEntry.h\"|includes the higher layer entry/"
  "hostframework/process/sub/A.h|#include \"../../entry/PlugInEntry.h\"|includes the higher layer entry/"
  "hostframework/abi/A.h|#  include <util/PString.h>|includes the higher layer util/"
  "hostframework/process/A.cpp|#include <juce_core/juce_core.h>|JUCE outside the plug-in and the adapter"
  "standins/registry/A.cpp|#include <JuceHeader.h>|JUCE outside the plug-in and the adapter"
  "host/A.cpp|#include \"process/CProcess.h\"|a host sees the framework only through abi/"
  "tenvaro-host/A.cpp|#include \"../hostframework/util/PString.h\"|a host sees the framework only through abi/"
  "hostframework/entry/A.cpp|#include \"process/CProcess.h\"|"
  "hostframework/process/A.cpp|#include \"../util/PString.h\"|"
  "hostframework/process/A.cpp|#include \"../process/CProcess.h\"|"
  "host/A.cpp|#include \"abi/HostRecords.h\"|"
  "hostframework/adapter/A.cpp|#include <juce_core/juce_core.h>|"
  "plugin/A.cpp|#include \"process/Helper.h\"|")

set(failures "")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 expected)

  file(REMOVE_RECURSE ${WORK_DIR})
  file(WRITE ${WORK_DIR}/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)

  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND failures "${file} with ${line}: refused, but is allowed:\n${out}\n")
    endif()
  elseif(status EQUAL 0 OR NOT out MATCHES "${file}: ${expected}")
    string(APPEND failures "${file} with ${line}: not refused for \"${expected}\":\n${out}\n")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
