# Runs PROGRAM (with the ;-separated ARGS) with $HOME pointing at the new empty
# folder HOME_DIR, and fails if the program fails or leaves anything in it.
file(REMOVE_RECURSE "${HOME_DIR}")
file(MAKE_DIRECTORY "${HOME_DIR}")
set(ENV{HOME} "${HOME_DIR}")

execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE status)

if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${status}")
endif()

file(GLOB_RECURSE written LIST_DIRECTORIES true "${HOME_DIR}/*")
file(REMOVE_RECURSE "${HOME_DIR}")

if(written)
  message(FATAL_ERROR "${PROGRAM} wrote under $HOME: ${written}")
endif()
