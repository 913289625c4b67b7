# Compiler flags and build-speed settings shared by every target.

# ccache where it is installed. Paths are hashed relative to the source tree
# and without the build folder, so that another clone or build folder of the
# same sources hits the same entries; the tests' precompiled header is
# cacheable with the sloppiness ccache asks for.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(ccache_launcher env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ccache_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ccache_launcher})
  unset(ccache_launcher)
endif()

# A faster linker where one is installed: mold (scripts/install-deps.sh),
# else lld, else the system's default.
find_program(VELMORA_MOLD mold)
find_program(VELMORA_LLD ld.lld)
# Debug sections of the linked programs are compressed: some thirty test,
# tool and benchmark programs each carry the game library's debug
# information, and uncompressed they fill gigabytes of a build folder. mold
# compresses with zstd, which links such a program in little more than half
# the time zlib takes (gdb and binutils read both); lld 14 knows only zlib.
if(VELMORA_MOLD)
  add_link_options(-fuse-ld=mold -Wl,--compress-debug-sections=zstd)
elseif(VELMORA_LLD)
  add_link_options(-fuse-ld=lld -Wl,--compress-debug-sections=zlib)
endif()

# The game library's debug information: full (-g, locals in a debugger) or
# lines (-g1: line tables, enough for backtraces and profiles, and about a
# fifth less compile time; the cold CI build uses it). Test, tool and
# benchmark code always builds with line tables only.
set(VELMORA_GAME_DEBUG_INFO full CACHE STRING "Debug information of the game library: full or lines")
set_property(CACHE VELMORA_GAME_DEBUG_INFO PROPERTY STRINGS full lines)
if(VELMORA_GAME_DEBUG_INFO STREQUAL "lines")
  add_compile_options(-g1)
elseif(NOT VELMORA_GAME_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "VELMORA_GAME_DEBUG_INFO must be full or lines, not ${VELMORA_GAME_DEBUG_INFO}")
endif()

# Generation must give the same world from the same seed on every machine:
# no contraction of a*b+c into fused multiply-adds, and never fast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)

# Warnings for our own targets; third-party headers come in as SYSTEM.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# Sanitizers for every target (libraries, tools, tests, benchmarks), e.g.
# -DVELMORA_SANITIZE=address,undefined or thread; empty builds without them.
# The content steps run the sanitized tools as well.
set(VELMORA_SANITIZE "" CACHE STRING "Sanitizers to build everything with (e.g. address,undefined or thread); empty for none")

# libFuzzer targets of the fuzzing drivers (tests/fuzz/libfuzzer), off by
# default: clang only, in a build folder of its own. Every target is built
# with the fuzzer's coverage and the address and undefined-behaviour
# sanitizers, so that libFuzzer sees the loaders' branches.
option(VELMORA_LIBFUZZER "Build each fuzzing driver as a libFuzzer target (clang; implies address,undefined sanitizers)" OFF)
if(VELMORA_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_LIBFUZZER needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  if(NOT VELMORA_SANITIZE)
    set(VELMORA_SANITIZE address,undefined)
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VELMORA_SANITIZE)
  set(sanitize_flags -fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer)
  string(REPLACE "," ";" sanitizers "${VELMORA_SANITIZE}")
  # ThreadSanitizer keeps its own shadow memory: it cannot share the process
  # with the address, leak or memory sanitizers.
  if("thread" IN_LIST sanitizers)
    foreach(other address leak memory)
      if(other IN_LIST sanitizers)
        message(FATAL_ERROR "VELMORA_SANITIZE: thread cannot be combined with ${other}; use a build folder of its own")
      endif()
    endforeach()
  endif()
  if("undefined" IN_LIST sanitizers)
    # A report stops the program, so a test cannot pass over one.
    list(APPEND sanitize_flags -fno-sanitize-recover=undefined)
  endif()
  # g++ 12 gives false maybe-uninitialized warnings inside std::regex and
  # std::function once sanitizers are on; the plain build keeps the warning.
  add_compile_options(${sanitize_flags} $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
  add_link_options(${sanitize_flags})
  unset(sanitize_flags)
  unset(sanitizers)
endif()
