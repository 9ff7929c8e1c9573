# Runs the layer check on small trees of one file each and fails unless it refuses
# every break of a rule, with its reason, and lets every allowed include pass:
#   cmake -DCHECK=<CheckLayers.cmake> -DWORK_DIR=<scratch folder> -P CheckLayersTest.cmake
#
# Each case: the file, the include line it holds, what the check must say (empty
# where the include is allowed), and a file that the include finds, where the case
# needs one to exist.
cmake_minimum_required(VERSION 3.24)

set(cases
  "hostframework/util/A.cpp|#include \"entry/PlugInEntry.h\"|util may not include entry"
  "hostframework/util/A.cpp|#include \"../entry/PlugInEntry.h\"|util may not include entry"
  "hostframework/util/A.cpp|#include \"util/../entry/x.h\"|util may not include entry"
  "hostframework/process/sub/A.h|#include \"../../entry/PlugInEntry.h\"|process may not include entry"
  "hostframework/abi/A.h|#  include <util/PString.h>|abi may not include util"
  "hostframework/util/A.cpp|#include \"controls/CPluginControl.h\"|util may not include controls"
  "hostframework/dsp/A.cpp|#include \"controls/CPluginControl.h\"|dsp may not include controls"
  "hostframework/plugin_api/A.cpp|#include \"effect/CEffectGroup.h\"|plugin_api may not include effect"
  "hostframework/effect/A.cpp|#include \"adapter/JucePlugInGroup.h\"|effect may not include adapter"
  "hostframework/entry/A.cpp|#include \"adapter/JucePlugInGroup.h\"|entry may not include adapter"
  "hostframework/views/base/A.cpp|#include \"views/controls/B.h\"|views/base may not include views/controls"
  "hostframework/views/editors/A.cpp|#include \"plugin_api/CPlugIn.h\"|views/editors may not include plugin_api"
  "hostframework/util/A.c|#include \"entry/PlugInEntry.h\"|util may not include entry"
  "hostframework/util/A.inl|#include \"process/CProcess.h\"|util may not include process"
  "hostframework/abi/A.h|#include \"host_engine/HostEngineSimulation.h\"|abi may not include standins|standins/host_engine/HostEngineSimulation.h"
  "hostframework/process/A.cpp|#include <juce_core/juce_core.h>|JUCE outside the plug-in and the adapter"
  "standins/registry/A.cpp|#include <JuceHeader.h>|JUCE outside the plug-in and the adapter"
  "standins/host_engine/A.cpp|#include \"process/CProcess.h\"|standins may not include process"
  "plugin/processor/A.cpp|#include \"entry/PlugInEntry.h\"|plugin may not include entry"
  "plugin/A.cpp|#include \"process/Helper.h\"|plugin may not include process"
  "plugin/engine/A.h|#include \"../processor/EngineSettings.h\"|plugin/engine may not include plugin"
  "plugin/engine/A.cpp|#include \"processor/JucePlugin.h\"|plugin/engine may not include plugin|plugin/processor/JucePlugin.h"
  "plugin/cpu/A.cpp|#include <engine/Algo.h>|plugin/cpu may not include plugin/engine"
  "modulehost/A.cpp|#include \"process/CProcess.h\"|modulehost may not include process"
  "tenvaro-host/A.cpp|#include \"../hostframework/util/PString.h\"|tenvaro-host may not include util"
  "tenvaro-host/A.cpp|#include \"plugin_api/CAdaptorPlugIn.h\"|tenvaro-host may not include plugin_api"
  "tests/hostframework/entry/AModuleTest.cpp|#include \"process/IProcess.h\"|host-tests may not include process"
  "tests/tenvaro-host/A.cpp|#include \"entry/PlugInEntry.h\"|host-tests may not include entry"
  "hostframework/entry/A.cpp|#include \"process/CProcess.h\"|"
  "hostframework/entry/A.cpp|#include \"effect/CEffectGroup.h\"|"
  "hostframework/process/A.cpp|#include \"../util/PString.h\"|"
  "hostframework/process/A.cpp|#include \"../process/CProcess.h\"|"
  "hostframework/adapter/A.cpp|#include \"views/base/CView.h\"|"
  "hostframework/abi/A.h|#include \"host_engine/HostEngine.h\"||standins/platform/host_engine/HostEngine.h"
  "modulehost/A.cpp|#include \"abi/HostRecords.h\"|"
  "modulehost/A.cpp|#include \"host_engine/HostEngineSimulation.h\"||standins/host_engine/HostEngineSimulation.h"
  "hostframework/adapter/A.cpp|#include <juce_core/juce_core.h>|"
  "plugin/processor/A.cpp|#include \"../engine/Algo.h\"|"
  "tenvaro-host/A.cpp|#include \"processor/JucePlugin.h\"|")

set(failures "")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  list(LENGTH fields fieldCount)

  file(REMOVE_RECURSE ${WORK_DIR})
  file(WRITE ${WORK_DIR}/${file} "${line}\n")
  if(fieldCount GREATER 3)
    list(GET fields 3 found)
    file(WRITE ${WORK_DIR}/${found} "\n")
  endif()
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
