# Flags shared by every target of this project.

# The dither engine must be bit-exact: no fused multiply-add contraction and no
# fast-math anywhere. x86-64-v2 (SSE4.2, POPCNT) is assumed of every machine this runs on.
# A 32-bit build takes the same instruction set (nehalem's, less 64-bit mode) and does
# its float arithmetic in SSE, as 64-bit code does, not on the x87 with its wider
# registers, so that it computes the same bits.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_options(-ffp-contract=off -fno-fast-math -march=nehalem -mtune=generic -mfpmath=sse)
else()
  add_compile_options(-ffp-contract=off -fno-fast-math -march=x86-64-v2)
endif()

# Each function and datum in a section of its own, so that the linker can leave out
# what nothing reaches (see tenvaro_quick_loading below).
add_compile_options(-ffunction-sections -fdata-sections)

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

# What a short command spends in the dynamic loader on the executables and modules
# goes mostly to the pages it maps and to fixing up addresses. Leaving out the code
# and data nothing reaches (most of JUCE's) halves the product module (8.4 to
# 4.6 MB) and the executable; packed relative relocations take much of the rest of
# the fixing up, where the linker and C library know them (not on Windows).
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" TENVARO_LINKER_PACKS_RELOCATIONS)
add_library(tenvaro_quick_loading INTERFACE)
target_link_options(tenvaro_quick_loading INTERFACE -Wl,--gc-sections)

if(TENVARO_LINKER_PACKS_RELOCATIONS)
  target_link_options(tenvaro_quick_loading INTERFACE -Wl,-z,pack-relative-relocs)
endif()
