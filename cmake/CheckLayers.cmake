# The include rules that keep the project's parts apart, as one table of allowed
# edges, and the check that keeps them. The build reads the table twice:
# - each framework layer and each part of the plug-in gets an include path that
#   holds exactly the areas its row names (tenvaro_area_include_dir), so that an
#   include of any other area, written from an include root, does not compile;
# - the target layer_rules_check (tenvaro_add_layer_check), which every build
#   runs before it compiles anything, reads every source of the project and fails
#   the build on any include the table does not allow, however it is written
#   (from an include root, in quotes or angle brackets, or climbing with ../).
# Run by hand, the check reads a tree of sources (or those that SOURCES_FILE
# names, one a line, as the build gives them):
#   cmake -DSOURCE_DIR=<project root> [-DSOURCES_FILE=<file>] -P CheckLayers.cmake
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
#   plugin/cpu     the plug-in's probe of the processor's instruction sets
#   plugin/engine  the dither engine, which needs nothing from the processor
#   plugin         the rest of the JUCE plug-in: processor, state, editor
#   modulehost     the module host, which knows a module through abi alone
#   x11            the forgiving X error handler that a JUCE host on Linux installs
#   tenvaro-host   the command-line host
#   host-tests     the tests that play the host, which see the framework through
#                  abi alone, as the hosts do
#
# JUCE is included only by the plug-in, the framework's adapter, the X error
# handler, the command-line host, the benchmark and their tests.

cmake_minimum_required(VERSION 3.24)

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

# The include roots, in the order the build searches them. The framework's layers
# and the plug-in's parts are included as "<layer>/..." and "<part>/...": the
# build gives each of them a folder of links in place of these two roots.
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

# One regular expression finds a path's area: the areas' folders, longest first,
# so that the first folder that holds the path is the longest. areaOf_<folder>
# names the folder's area, folderOf_<area> the area's folder.
set(keyedFolders "")
foreach(row IN LISTS areaFolders)
  split_row("${row}" name folder)
  set(areaOf_${folder} ${name})
  set(folderOf_${name} ${folder})
  string(LENGTH "${folder}" length)
  math(EXPR key "1000 - ${length}")
  list(APPEND keyedFolders "${key}:${folder}")
endforeach()
list(SORT keyedFolders COMPARE NATURAL)
list(TRANSFORM keyedFolders REPLACE "^[0-9]+:" "")
list(JOIN keyedFolders "|" areaAlternatives)
set(areaPattern "^(${areaAlternatives})/")
unset(keyedFolders)

# The area of a project-relative path; empty outside every area.
function(area_of path out)
  if(path MATCHES "${hostTestFiles}")
    set(${out} host-tests PARENT_SCOPE)
  elseif("${path}/" MATCHES "${areaPattern}")
    set(${out} ${areaOf_${CMAKE_MATCH_1}} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The C and C++ files the check reads: those of every folder of the project but
# hidden ones and build folders (named build..., holding a CMakeCache.txt, or the
# build's own). With CONFIGURE_DEPENDS the build looks again at every build, so
# that a new file is checked too.
function(layer_checked_sources root out)
  cmake_parse_arguments(SOURCES "CONFIGURE_DEPENDS" "" "" ${ARGN})
  set(watch "")
  if(SOURCES_CONFIGURE_DEPENDS)
    set(watch CONFIGURE_DEPENDS)
  endif()
  file(GLOB topLevel ${watch} RELATIVE ${root} LIST_DIRECTORIES true ${root}/*)
  set(sources "")
  foreach(entry IN LISTS topLevel)
    if(NOT IS_DIRECTORY ${root}/${entry} OR entry MATCHES "^(\\.|build)" OR EXISTS ${root}/${entry}/CMakeCache.txt
       OR "${root}/${entry}" STREQUAL "${CMAKE_BINARY_DIR}")
      continue()
    endif()
    file(GLOB_RECURSE found ${watch} RELATIVE ${root}
      ${root}/${entry}/*.h ${root}/${entry}/*.hpp ${root}/${entry}/*.inl
      ${root}/${entry}/*.c ${root}/${entry}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# <build>/layer-include/<area>/ ('/' in the area's name becoming '_'): a folder of
# links to the area itself and each area its row allows, those under the include
# root `root`, each at its path from that root. An area whose folder is the root
# itself (the plug-in's) is linked by its subfolders, less those of other areas.
# Symbolic links: the build runs on Linux, also when it cross-compiles.
function(tenvaro_area_include_dir area root out)
  string(REPLACE "/" "_" name ${area})
  set(includeDir ${PROJECT_BINARY_DIR}/layer-include/${name})
  file(REMOVE_RECURSE ${includeDir})
  file(MAKE_DIRECTORY ${includeDir})
  layer_allowed(${area} visible)
  foreach(other IN LISTS visible)
    set(folder ${folderOf_${other}})
    if(folder STREQUAL root)
      file(GLOB children RELATIVE ${PROJECT_SOURCE_DIR} LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/${root}/*)
      set(linked "")
      foreach(child IN LISTS children)
        area_of(${child} childArea)
        if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${child} AND childArea STREQUAL other)
          list(APPEND linked ${child})
        endif()
      endforeach()
    elseif(folder MATCHES "^${root}/" AND IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      set(linked ${folder})
    else()
      continue()
    endif()
    foreach(target IN LISTS linked)
      file(RELATIVE_PATH link ${PROJECT_SOURCE_DIR}/${root} ${PROJECT_SOURCE_DIR}/${target})
      get_filename_component(parent ${includeDir}/${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${target} ${includeDir}/${link} SYMBOLIC)
    endforeach()
  endforeach()
  set(${out} ${includeDir} PARENT_SCOPE)
endfunction()

# The target layer_rules_check, part of every build: it checks every source of the
# project again whenever one of them, the set of them or the table changes.
function(tenvaro_add_layer_check)
  layer_checked_sources(${PROJECT_SOURCE_DIR} sources CONFIGURE_DEPENDS)
  # Rewritten only when the set of files changes, which then runs the check again.
  set(listFile ${PROJECT_BINARY_DIR}/layer-rules/sources.txt)
  list(JOIN sources "\n" listed)
  file(CONFIGURE OUTPUT ${listFile} CONTENT "${listed}\n" @ONLY)
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
  set(stamp ${PROJECT_BINARY_DIR}/layer-rules/checked.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSOURCES_FILE=${listFile}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${listFile} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    COMMENT "Checking the includes between the layers"
    VERBATIM)
  add_custom_target(layer_rules_check ALL DEPENDS ${stamp})
endfunction()

# Every target built in `dir` and below waits for the check, so that a build of
# any one target checks too, and a broken rule stops the build before it compiles.
function(tenvaro_wait_for_layer_check dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      add_dependencies(${target} layer_rules_check)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tenvaro_wait_for_layer_check(${subdirectory})
  endforeach()
endfunction()

# The rest is the check, run as a script of its own.
if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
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

# Each area's allowed areas, read once.
foreach(row IN LISTS allowedEdges)
  split_row("${row}" name allowed)
  set(allowed_${name} ${name} ${allowed})
endforeach()

list(TRANSFORM juceAllowed PREPEND "^")
list(JOIN juceAllowed "|" juceAllowedPattern)

# Where `name` is found along the include roots, or, when it is found nowhere (as
# in a scratch tree), where it would be: in the first root that has an area of
# that name. Once per name: most names are included from many files.
function(resolve_from_roots name)
  set(found "")
  foreach(base IN LISTS includeRoots)
    cmake_path(SET path NORMALIZE "${base}/${name}")
    if(EXISTS "${SOURCE_DIR}/${path}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${path}")
      set(found ${path})
      break()
    endif()
  endforeach()
  if(NOT found)
    foreach(base IN LISTS includeRoots)
      cmake_path(SET path NORMALIZE "${base}/${name}")
      area_of("${path}" area)
      string(LENGTH "${folderOf_${area}}" folderLength)
      string(LENGTH "${base}" baseLength)
      if(area AND folderLength GREATER baseLength)
        set(found "placed:${path}")
        break()
      endif()
    endforeach()
  endif()
  set("fromRoots_${name}" "${found}" PARENT_SCOPE)
endfunction()

# What an include reaches, as the compiler finds it: a quoted name beside the
# including file first, then along the include roots. A name found nowhere is
# placed beside the file when it climbs, else where the roots would have it.
function(resolve_include sourceDir quoted name out)
  if(quoted)
    cmake_path(SET beside NORMALIZE "${sourceDir}${name}")
    if(EXISTS "${SOURCE_DIR}/${beside}" AND NOT IS_DIRECTORY "${SOURCE_DIR}/${beside}")
      set(${out} ${beside} PARENT_SCOPE)
      return()
    endif()
  endif()
  set(variable "fromRoots_${name}")
  if(NOT DEFINED "${variable}")
    resolve_from_roots("${name}")
    set("${variable}" "${${variable}}" PARENT_SCOPE)
  endif()
  set(found "${${variable}}")
  if(NOT found OR found MATCHES "^placed:")
    if(quoted AND name MATCHES "^\\.\\.?/")
      set(found ${beside})
    else()
      string(REGEX REPLACE "^placed:" "" found "${found}")
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(DEFINED SOURCES_FILE)
  file(STRINGS ${SOURCES_FILE} sources)
else()
  layer_checked_sources(${SOURCE_DIR} sources)
endif()

foreach(source IN LISTS sources)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  if(NOT includes)
    continue()
  endif()
  set(mayUseJuce FALSE)
  if(source MATCHES "${juceAllowedPattern}")
    set(mayUseJuce TRUE)
  endif()
  area_of("${source}" ownArea)
  get_filename_component(sourceDir "${source}" DIRECTORY)
  if(sourceDir)
    string(APPEND sourceDir "/")
  endif()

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
    area_of("${target}" targetArea)
    if(targetArea AND NOT targetArea IN_LIST allowed_${ownArea})
      string(APPEND failures "${source}: ${ownArea} may not include ${targetArea}: ${line}\n")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(failures)
  # Unwrapped, one broken rule a line.
  message(NOTICE "${failures}")
  message(FATAL_ERROR "Layer rules broken (cmake/CheckLayers.cmake holds the table of allowed includes)")
endif()
message(STATUS "Layer rules hold in ${count} files")
