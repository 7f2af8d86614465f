# What holds for every target of every build.

set(DOV_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
option(DOV_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
option(DOV_TESTS "Build the tests" ON)
option(DOV_BENCH "Build the benchmarks" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_C_STANDARD 99)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

# One folder holds everything that runs, as an installation would.
set(DOV_BIN ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${DOV_BIN})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${DOV_BIN})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wshadow -Werror -Wno-missing-field-initializers)

if(WIN32)
    add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX)
    add_link_options(-static)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        # Callers on 32-bit Windows align the stack to 4 bytes only.
        add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
        add_link_options(LINKER:--enable-stdcall-fixup)
    endif()
elseif(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # A library with a unique symbol can never be unloaded.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
endif()

if(DOV_SANITIZE)
    add_compile_options(-fsanitize=${DOV_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${DOV_SANITIZE})
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(DOV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
