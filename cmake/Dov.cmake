# The kinds of target that this project has. Each function takes:
#   FOLDERS   folders whose .c and .cpp files, at any depth, are the sources
#   SOURCES   further source files
#   EXCLUDE   a regular expression for files of FOLDERS to leave out
#   LINK      libraries to link; the platform layer and common/ always are
#   NEEDS     targets that are loaded or read at run time, and so must be built too

macro(dov_parse_target_arguments flags values)
    cmake_parse_arguments(PARSE_ARGV 1 arg "${flags}" "EXCLUDE;${values}" "FOLDERS;SOURCES;LINK;NEEDS")
    set(sources "")
    foreach(folder IN LISTS arg_FOLDERS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.c ${folder}/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX ${arg_EXCLUDE})
    endif()
    list(APPEND sources ${arg_SOURCES})
endmacro()

function(dov_add_needs name)
    foreach(need IN LISTS ARGN)
        # Some targets exist on one system only, and may be defined further on.
        cmake_language(EVAL CODE
            "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL dov_add_need ${name} ${need})")
    endforeach()
endfunction()

function(dov_add_need name need)
    if(TARGET ${need})
        add_dependencies(${name} ${need})
    endif()
endfunction()

# A DLL or shared object. Its folder's include/ is public and its src/ private.
#   VERSION     its file version, a.b.c.d, with a DESCRIPTION for the version resource
#   DEF         a .def file, which lists its exports on both systems. The public header must still
#               give each of them default visibility on Linux.
#   FILE_NAME   in place of NAME.dll and libNAME.so
#   HOOKS       it defines the functions of platform/module_hooks.h
# With DEF there is also a target NAME_by_ordinal, to link in place of NAME.
function(dov_add_module name)
    dov_parse_target_arguments("HOOKS" "VERSION;DESCRIPTION;DEF;FILE_NAME")
    add_library(${name} SHARED ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include PRIVATE src)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
        set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "")
    endif()
    target_link_libraries(${name} PRIVATE ${arg_LINK} dov_platform dov_common)
    if(arg_HOOKS)
        target_link_libraries(${name} PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,dov_platform_hooks>)
    endif()
    dov_add_needs(${name} ${arg_NEEDS})

    if(arg_FILE_NAME)
        set_target_properties(${name} PROPERTIES OUTPUT_NAME ${arg_FILE_NAME} PREFIX "" SUFFIX "")
    elseif(WIN32)
        set_target_properties(${name} PROPERTIES PREFIX "")
    endif()
    if(NOT WIN32)
        target_link_options(${name} PRIVATE LINKER:-Bsymbolic)
        if(NOT DOV_SANITIZE)
            target_link_options(${name} PRIVATE LINKER:--no-undefined)
        endif()
    endif()
    if(arg_VERSION)
        dov_add_version(${name} ${arg_VERSION} "${arg_DESCRIPTION}")
    endif()
    if(arg_DEF)
        dov_add_exports(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${arg_DEF})
    endif()
endfunction()

function(dov_add_version name version description)
    string(REPLACE "." "," version_parts ${version})
    if(WIN32)
        set(file version.rc)
    else()
        set(file version.c)
    endif()
    configure_file(${CMAKE_SOURCE_DIR}/cmake/${file}.in ${name}_${file} @ONLY)
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_${file})
    set_target_properties(${name} PROPERTIES DOV_VERSION ${version})
endfunction()

function(dov_add_exports name def)
    add_library(${name}_by_ordinal INTERFACE)
    if(WIN32)
        set(by_ordinal ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/lib${name}_by_ordinal.a)
        target_sources(${name} PRIVATE ${def})
        add_custom_command(TARGET ${name} POST_BUILD BYPRODUCTS ${by_ordinal} VERBATIM
            COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-import-libraries ${CMAKE_SYSTEM_PROCESSOR}
                    $<TARGET_FILE:${name}> ${def} $<TARGET_LINKER_FILE:${name}> ${by_ordinal})
        target_link_libraries(${name}_by_ordinal INTERFACE ${by_ordinal})
        target_include_directories(${name}_by_ordinal INTERFACE
                                   $<TARGET_PROPERTY:${name},INTERFACE_INCLUDE_DIRECTORIES>)
        add_dependencies(${name}_by_ordinal ${name})
    else()
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
        file(STRINGS ${def} exports REGEX "^[ \t]+[A-Za-z_]")
        list(TRANSFORM exports REPLACE "^[ \t]+([A-Za-z0-9_]+).*" "\\1")
        list(REMOVE_ITEM exports DllMain)
        set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
        file(CONFIGURE OUTPUT ${script} CONTENT "{ global: dov_file_version; @exports@; local: *; };\n")
        target_link_options(${name} PRIVATE LINKER:--version-script=${script})
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
        target_link_libraries(${name}_by_ordinal INTERFACE ${name})
    endif()
endfunction()

function(dov_add_program name)
    dov_parse_target_arguments("" "")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${arg_LINK} dov_platform dov_common)
    dov_add_needs(${name} ${arg_NEEDS})
endfunction()

# A GoogleTest program. CTest runs each of its tests in a process of its own, as NAME.Suite.Test.
function(dov_add_tests name)
    if(NOT DOV_TESTS)
        return()
    endif()
    dov_add_program(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE dov_test_main)
    # Test code takes far longer to optimise than to run.
    target_compile_options(${name} PRIVATE -O0)
    gtest_discover_tests(${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()

# A libFuzzer target; name it *_fuzz, and `make fuzz` runs it. If the program NAME_seeds exists, it
# is run first, with a folder to write starting inputs into.
function(dov_add_fuzzer name)
    if(DOV_FUZZ)
        dov_add_program(${name} ${ARGN})
        target_link_libraries(${name} PRIVATE dov_test_support)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    endif()
endfunction()

# A benchmark; name it *_bench, and `make bench` runs it. See checks/support/include/support/goals.h.
function(dov_add_bench name)
    if(DOV_BENCH)
        dov_add_program(${name} ${ARGN})
        target_link_libraries(${name} PRIVATE dov_bench_support)
    endif()
endfunction()
