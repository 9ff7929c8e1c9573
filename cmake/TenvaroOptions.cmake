# Flags shared by every target of this project.

# The dither engine must be bit-exact: no fused multiply-add contraction and no
# fast-math anywhere. x86-64-v2 (SSE4.2, POPCNT) is assumed of every machine this runs on.
add_compile_options(-ffp-contract=off -fno-fast-math -march=x86-64-v2)

# GCC's -fsanitize=undefined leaves out float-to-integer conversions out of range,
# which host values, sample rates and samples all go through: they are checked too.
if(TENVARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(TENVARO_THREAD_SANITIZE)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Warnings for the project's own targets (not for JUCE's modules).
add_library(tenvaro_warnings INTERFACE)
target_compile_options(tenvaro_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
  -Woverloaded-virtual -Wcast-align -Wnull-dereference -Wdouble-promotion -Wformat=2)

# Most of the time the dynamic loader spends on the executables and modules that a
# short command loads goes to fixing up addresses: packed relative relocations
# take much of it, where the linker and C library know them (not on Windows).
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TENVARO_LINKER_PACKS_RELOCATIONS)
add_library(tenvaro_packed_relocations INTERFACE)

if(TENVARO_LINKER_PACKS_RELOCATIONS)
  target_link_options(tenvaro_packed_relocations INTERFACE -Wl,-z,pack-relative-relocs)
endif()
