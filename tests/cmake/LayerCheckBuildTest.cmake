# Shows that the build's layer check lets every include the table allows pass and
# fails `cmake --build` on every include it does not, however it is written. A
# scratch project that adds the check as the project's build does, over a tree
# with a header in each area's folder:
#   1. every area includes every area its row allows, in every spelling: the
#      build passes;
#   2. a new file in each area includes every area its row does not allow, from
#      the include root in quotes and in angle brackets, and climbing with ../:
#      the build fails and names each of those includes;
#   3. without them the build passes again; then one existing file gains an
#      upward include: the build fails; without it, it passes.
#   cmake -DPROJECT_ROOT=<project root> -DWORK_DIR=<scratch folder> -DGENERATOR=<generator>
#         -P LayerCheckBuildTest.cmake
cmake_minimum_required(VERSION 3.24)

include(${PROJECT_ROOT}/cmake/CheckLayers.cmake)

set(source ${WORK_DIR}/source)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${source}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.24)\n"
  "project(LayerCheckScratch NONE)\n"
  "include(${PROJECT_ROOT}/cmake/CheckLayers.cmake)\n"
  "tenvaro_add_layer_check()\n")

set(areas "")
foreach(row IN LISTS allowedEdges)
  split_row("${row}" area allowed)
  list(APPEND areas ${area})
endforeach()

# The header of each area, and the include lines that reach it from a file of
# `from`: climbing from that file's folder, and from the nearest include root
# that holds it, in quotes and in angle brackets.
function(header_of area out)
  string(MAKE_C_IDENTIFIER ${area} id)
  set(${out} ${folderOf_${area}}/Target_${id}.h PARENT_SCOPE)
endfunction()

function(include_lines from to out)
  header_of(${to} header)
  get_filename_component(headerName ${header} NAME)
  file(RELATIVE_PATH climbing ${source}/${folderOf_${from}} ${source}/${header})
  set(lines "#include \"${climbing}\"")
  set(nearest "")
  foreach(root IN LISTS includeRoots)
    string(LENGTH "${root}" length)
    string(LENGTH "${nearest}" nearestLength)
    if(("${folderOf_${to}}" STREQUAL root OR "${folderOf_${to}}" MATCHES "^${root}/") AND length GREATER nearestLength)
      set(nearest ${root})
    endif()
  endforeach()
  if(nearest)
    file(RELATIVE_PATH fromRoot ${source}/${nearest} ${source}/${header})
    list(APPEND lines "#include \"${fromRoot}\"" "#include <${fromRoot}>")
  endif()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Writes into each area's folder a file `name`_<area>.cpp with the include lines
# to the areas its row allows (ALLOWED) or to all others (FORBIDDEN); `expected`
# gets what the check must report for each line written.
function(write_includers name kind expected)
  set(reports "")
  foreach(from IN LISTS areas)
    layer_allowed(${from} allowed)
    string(MAKE_C_IDENTIFIER ${from} id)
    set(file ${folderOf_${from}}/${name}_${id}.cpp)
    set(text "")
    foreach(to IN LISTS areas)
      set(isAllowed ALLOWED)
      if(NOT to IN_LIST allowed)
        set(isAllowed FORBIDDEN)
      endif()
      if(isAllowed STREQUAL kind)
        include_lines(${from} ${to} lines)
        foreach(line IN LISTS lines)
          string(APPEND text "${line}\n")
          list(APPEND reports "${file}: ${from} may not include ${to}: ${line}")
        endforeach()
      endif()
    endforeach()
    file(WRITE ${source}/${file} "${text}")
  endforeach()
  set(${expected} "${reports}" PARENT_SCOPE)
endfunction()

function(build_scratch expectPass what)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expectPass AND NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: the build fails:\n${out}")
  elseif(NOT expectPass AND status EQUAL 0)
    message(FATAL_ERROR "${what}: the build passes:\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect_reported output reports what)
  set(missing "")
  foreach(report IN LISTS reports)
    string(FIND "${output}" "${report}" at)
    if(at EQUAL -1)
      string(APPEND missing "  ${report}\n")
    endif()
  endforeach()
  if(missing)
    message(FATAL_ERROR "${what}: the build does not report\n${missing}in:\n${output}")
  endif()
endfunction()

foreach(area IN LISTS areas)
  header_of(${area} header)
  file(WRITE ${source}/${header} "#pragma once\n")
endforeach()
write_includers(Allowed ALLOWED allowedReports)

execute_process(COMMAND ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scratch project does not configure:\n${out}")
endif()
build_scratch(TRUE "every allowed include")

write_includers(Planted FORBIDDEN plantedReports)
list(LENGTH plantedReports plantedCount)
build_scratch(FALSE "${plantedCount} forbidden includes in new files")
expect_reported("${output}" "${plantedReports}" "forbidden includes in new files")

file(GLOB_RECURSE planted ${source}/*/Planted_*.cpp)
file(REMOVE ${planted})
build_scratch(TRUE "the forbidden includes taken away")

set(existing hostframework/views/base/Allowed_views_base.cpp)
set(line "#include \"../editors/Target_views_editors.h\"")
file(READ ${source}/${existing} text)
file(APPEND ${source}/${existing} "${line}\n")
build_scratch(FALSE "an upward include added to an existing file")
expect_reported("${output}" "${existing}: views/base may not include views/editors: ${line}"
                "an upward include added to an existing file")

file(WRITE ${source}/${existing} "${text}")
build_scratch(TRUE "the existing file mended")
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "${plantedCount} forbidden includes each fail the build")
