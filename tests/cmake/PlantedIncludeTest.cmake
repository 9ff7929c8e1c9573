# Shows that a layer's include path keeps out what the layer may not include: a
# scratch copy of one of the layer's files compiles as it is, and fails to, for
# want of the header, with an include of PLANT at its top.
#   cmake -DCOMPILER=<c++ compiler> -DFLAGS_FILE=<file> -DSOURCE=<file> -DPLANT=<header>
#         -DWORK_DIR=<scratch folder> -P PlantedIncludeTest.cmake
# FLAGS_FILE holds the layer's include folders and definitions, one a line, as the
# build has them.
cmake_minimum_required(VERSION 3.24)

file(STRINGS ${FLAGS_FILE} lines)
set(flags -std=c++17 -fsyntax-only -x c++)
foreach(line IN LISTS lines)
  if(line MATCHES "^include (.+)$")
    list(APPEND flags "-I${CMAKE_MATCH_1}")
  elseif(line MATCHES "^define (.+)$")
    list(APPEND flags "-D${CMAKE_MATCH_1}")
  endif()
endforeach()

file(READ ${SOURCE} text)
get_filename_component(name ${SOURCE} NAME)
# The copy finds what its original finds beside itself.
get_filename_component(folder ${SOURCE} DIRECTORY)
list(APPEND flags -iquote ${folder})
file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/as-is/${name} "${text}")
file(WRITE ${WORK_DIR}/planted/${name} "#include \"${PLANT}\"\n${text}")

execute_process(COMMAND ${COMPILER} ${flags} ${WORK_DIR}/as-is/${name}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile as it is:\n${out}")
endif()

execute_process(COMMAND ${COMPILER} ${flags} ${WORK_DIR}/planted/${name}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORK_DIR})
if(status EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiles with an include of ${PLANT}")
endif()
string(FIND "${out}" "${PLANT}: No such file" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${SOURCE} with an include of ${PLANT} fails, but not for want of it:\n${out}")
endif()
