# The install step's registry writer, for the registry stand-in's values file:
#   cmake -DVALUES_FILE=... -DVALUE_PATH=... -DVALUE=... -P RecordRegistryValue.cmake
# Each line of the file is a value's full path, a tab and its text. The line of
# VALUE_PATH is replaced (or added); every other line stays as it was.
set(lines "")

if(EXISTS "${VALUES_FILE}")
  file(STRINGS "${VALUES_FILE}" existing)

  foreach(line IN LISTS existing)
    string(FIND "${line}" "${VALUE_PATH}\t" at)

    if(NOT at EQUAL 0)
      string(APPEND lines "${line}\n")
    endif()
  endforeach()
endif()

file(WRITE "${VALUES_FILE}" "${lines}${VALUE_PATH}\t${VALUE}\n")
