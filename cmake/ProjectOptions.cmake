# Compiler flags and build-speed settings shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Generation must give the same world from the same seed on every machine:
# no contraction of a*b+c into fused multiply-adds, and never fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

# Warnings for our own targets; third-party headers come in as SYSTEM.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()
