# The include rules that keep the project's parts apart, as one table of allowed
# edges. The build reads the table (hostframework/CMakeLists.txt gives each
# framework layer an include path that holds exactly the layers its row names, so
# an include of any other layer does not compile), and the check below runs as a
# test over every source of the project:
#   cmake -DSOURCE_DIR=<project root> -P CheckLayers.cmake
#
# The host framework's layers, bottom to top. Each may include only layers below
# it, and only those its row names:
#   abi            the contract the module shares with its host (selector table,
#                  host records, export prototypes, statuses, the host's
#                  COM-style interfaces); header-only, with the stand-ins'
#                  platform contract beside it
#   util           statuses and errors, pointer arrays, host handles, texts
#   dsp            DSP card services: the DSI binding, the card object, the
#                  process DSP and chip classes, below the DSP process type
#   controls       the controls an instance owns
#   process        group, type and instance, with their DSP variants
#   views/base     the view base and the view description language
#   views/controls cached pictures, item lists, control views, control value views
#   views/editors  the control editors
#   plugin_api     the older plug-in interface, its adaptor and connections
#   effect         the effect group, type and instances (the Native one announces
#                  its render routine through the adaptor of plugin_api)
#   adapter        the seam to the JUCE processor of the plug-in (the only
#                  framework layer with JUCE, and the only one that sees the
#                  plug-in); its view derives from the view base
#   entry          the module's entry and exports
# entry never sees adapter: it reaches the module's group through the factory
# declared beside the group interface (process/ProcessGroupFactory.h), which the
# adapter, or a test's group, defines; so the framework builds without JUCE.
#
# Outside the framework, each area names what it may include:
#   platform       the stand-ins' header-only platform contract (standins/platform/)
#   standins       the stand-ins' simulation, which only the stand-ins' users see
#   plugin/...     the JUCE plug-in; its engine needs nothing from the processor
#   modulehost     the module host, which knows a module through abi alone
#   x11            the forgiving X error handler that a JUCE host on Linux installs
#   tenvaro-host   the command-line host
#   host-tests     the tests that play the host, which see the framework through
#                  abi alone, as the hosts do
#
# JUCE is included only by the plug-in, the framework's adapter, the X error
# handler, the command-line host, the benchmark and their tests.

cmake_minimum_required(VERSION 3.22)

set(frameworkLayers
  abi util dsp controls process views/base views/controls views/editors plugin_api effect adapter entry)

# area              may include, besides itself
set(allowedEdges
  "abi              platform"
  "util             abi platform"
  "dsp              util abi platform"
  "controls         dsp util abi platform"
  "process          controls dsp util abi platform"
  "views/base       process controls dsp util abi platform"
  "views/controls   views/base process controls dsp util abi platform"
  "views/editors    views/controls views/base process controls dsp util abi platform"
  "plugin_api       views/editors views/controls views/base process controls dsp util abi platform"
  "effect           plugin_api views/editors views/controls views/base process controls dsp util abi platform"
  "adapter          effect plugin_api views/editors views/controls views/base process controls dsp util abi platform plugin plugin/engine plugin/cpu"
  "entry            effect plugin_api views/editors views/controls views/base process controls dsp util abi platform"
  "platform"
  "standins         platform"
  "plugin/cpu"
  "plugin/engine    plugin/cpu platform"
  "plugin           plugin/engine plugin/cpu platform"
  "modulehost       abi platform standins"
  "x11"
  "tenvaro-host     x11 modulehost plugin plugin/engine plugin/cpu abi platform standins"
  "host-tests       tenvaro-host modulehost plugin plugin/engine plugin/cpu abi platform standins test-support"
  "test-support     x11 modulehost plugin plugin/engine plugin/cpu abi platform standins")

# Where each area's files are: a folder of the project; the longest folder that
# holds a path names its area. The framework's layers are hostframework/<layer>/.
set(areaFolders
  "platform         standins/platform"
  "standins         standins"
  "plugin/cpu       plugin/cpu"
  "plugin/engine    plugin/engine"
  "plugin           plugin"
  "modulehost       modulehost"
  "x11              x11"
  "tenvaro-host     tenvaro-host"
  "host-tests       tests/tenvaro-host"
  "test-support     tests/support")
foreach(layer IN LISTS frameworkLayers)
  list(PREPEND areaFolders "${layer} hostframework/${layer}")
endforeach()

# The tests that play the host outside their area's folder: the modules loaded
# from their files.
set(hostTestFiles "^tests/hostframework/[^/]+/[A-Za-z]+ModuleTest\\.cpp$")

# The include roots, in the order the build searches them.
set(includeRoots
  hostframework standins/platform standins plugin modulehost x11 tenvaro-host tests/support tests/hostframework/support)

set(juceAllowed
  plugin/ hostframework/adapter/ x11/ tenvaro-host/ bench/
  tests/plugin/ tests/tenvaro-host/ tests/support/ tests/hostframework/adapter/)

function(split_row row nameOut restOut)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields name)
  set(${nameOut} ${name} PARENT_SCOPE)
  set(${restOut} ${fields} PARENT_SCOPE)
endfunction()

# The areas that `area` may include, itself first.
function(layer_allowed area out)
  foreach(row IN LISTS allowedEdges)
    split_row("${row}" name allowed)
    if(name STREQUAL area)
      set(${out} ${area} ${allowed} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "the edge table has no row for ${area}")
endfunction()

# Only the framework's rows are read by the build; the check follows.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()

# The table itself: every framework row names only layers below its own, so the
# layers cannot form a cycle.
set(failures "")
set(below "")
foreach(layer IN LISTS frameworkLayers)
  layer_allowed(${layer} allowed)
  list(POP_FRONT allowed)
  foreach(other IN LISTS allowed)
    if(other IN_LIST frameworkLayers AND NOT other IN_LIST below)
      string(APPEND failures "the edge table lets ${layer} include ${other}, which is not below it\n")
    endif()
  endforeach()
  list(APPEND below ${layer})
endforeach()

# The areas' names and folders, split once.
set(areaNames "")
set(areaPaths "")
foreach(row IN LISTS areaFolders)
  split_row("${row}" name folder)
  list(APPEND areaNames ${name})
  list(APPEND areaPaths ${folder})
endforeach()
list(LENGTH areaNames areaCount)
math(EXPR lastArea "${areaCount} - 1")

# The area of a project-relative path and the area's folder; empty outside every area.
function(area_of path out folderOut)
  set(best "")
  set(bestFolder "")
  set(bestLength 0)
  foreach(i RANGE ${lastArea})
    list(GET areaPaths ${i} folder)
    string(FIND "${path}/" "${folder}/" at)
    string(LENGTH "${folder}" length)
    if(at EQUAL 0 AND length GREATER bestLength)
      list(GET areaNames ${i} best)
      set(bestFolder ${folder})
      set(bestLength ${length})
    endif()
  endforeach()
  if(path MATCHES "${hostTestFiles}")
    set(best host-tests)
  endif()
  set(${out} ${best} PARENT_SCOPE)
  set(${folderOut} ${bestFolder} PARENT_SCOPE)
endfunction()

function(normalised_path base relative out)
  cmake_path(SET joined NORMALIZE "${base}/${relative}")
  set(${out} ${joined} PARENT_SCOPE)
endfunction()

# What an include reaches, as the compiler finds it: a quoted name beside the
# including file first, then along the include roots. A name found nowhere (as in
# a scratch tree) is placed by where it would be: a climbing path from the file's
# folder, any other in the first root that has an area of that name.
function(resolve_include sourceDir quoted name out)
  set(candidates ${includeRoots})
  if(quoted)
    list(PREPEND candidates "${sourceDir}")
  endif()
  foreach(base IN LISTS candidates)
    normalised_path("${base}" "${name}" path)
    if(EXISTS "${SOURCE_DIR}/${path}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${path}")
      set(${out} ${path} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  if(quoted AND name MATCHES "^\\.\\.?/")
    normalised_path("${sourceDir}" "${name}" path)
    set(${out} ${path} PARENT_SCOPE)
    return()
  endif()
  foreach(base IN LISTS includeRoots)
    normalised_path("${base}" "${name}" path)
    area_of("${path}" area rowFolder)
    if(area)
      string(LENGTH "${rowFolder}" folderLength)
      string(LENGTH "${base}" baseLength)
      if(folderLength GREATER baseLength)
        set(${out} ${path} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB topLevel RELATIVE ${SOURCE_DIR} LIST_DIRECTORIES true ${SOURCE_DIR}/*)
set(sources)
foreach(entry IN LISTS topLevel)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(\\.|build)")
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR}
      ${SOURCE_DIR}/${entry}/*.h ${SOURCE_DIR}/${entry}/*.hpp ${SOURCE_DIR}/${entry}/*.inl
      ${SOURCE_DIR}/${entry}/*.c ${SOURCE_DIR}/${entry}/*.cpp)
    list(APPEND sources ${found})
  endif()
endforeach()

foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(mayUseJuce FALSE)
  foreach(prefix IN LISTS juceAllowed)
    string(FIND "${source}" "${prefix}" at)
    if(at EQUAL 0)
      set(mayUseJuce TRUE)
    endif()
  endforeach()

  area_of("${source}" ownArea ownFolder)
  if(ownArea)
    layer_allowed(${ownArea} allowed)
  endif()
  get_filename_component(sourceDir ${source} DIRECTORY)

  foreach(line IN LISTS includes)
    if(NOT mayUseJuce AND line MATCHES "[<\"](juce_|JuceHeader)")
      string(APPEND failures "${source}: JUCE outside the plug-in and the adapter: ${line}\n")
    endif()
    if(NOT ownArea OR NOT line MATCHES "include[ \t]*([<\"])([^>\"]*)[>\"]")
      continue()
    endif()
    set(quoted FALSE)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted TRUE)
    endif()
    resolve_include("${sourceDir}" ${quoted} "${CMAKE_MATCH_2}" target)
    area_of("${target}" targetArea targetFolder)
    if(targetArea AND NOT targetArea IN_LIST allowed)
      string(APPEND failures "${source}: ${ownArea} may not include ${targetArea}: ${line}\n")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(failures)
  # Unwrapped, one broken rule a line.
  message(NOTICE "${failures}")
  message(FATAL_ERROR "Layer rules broken")
endif()
message(STATUS "Layer rules hold in ${count} files")
