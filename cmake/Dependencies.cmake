# Gives the targets dov::jpeg, dov::tiff, dov::leptonica, GTest::gmock and, where the system has
# zxing-cpp, ZXing::ZXing.

function(dov_import_library name library header_folder)
    find_library(DOV_${name}_LIBRARY NAMES ${library} REQUIRED)
    add_library(dov::${name} UNKNOWN IMPORTED)
    set_target_properties(dov::${name} PROPERTIES
        IMPORTED_LOCATION ${DOV_${name}_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES "${header_folder}"
        INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

find_package(Threads REQUIRED)

if(WIN32)
    set(prefix ${CMAKE_SOURCE_DIR}/build/deps/${CMAKE_SYSTEM_PROCESSOR})
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-windows-dependencies
                            ${CMAKE_SYSTEM_PROCESSOR} COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND CMAKE_FIND_ROOT_PATH ${prefix})
    list(APPEND CMAKE_PREFIX_PATH ${prefix})
    set(headers ${prefix}/include)
else()
    set(headers "")
    find_package(ZXing QUIET)
endif()

dov_import_library(jpeg jpeg "${headers}")
dov_import_library(tiff tiff "${headers}" dov::jpeg)
dov_import_library(leptonica "leptonica;lept" "${headers}" dov::tiff dov::jpeg)

if(DOV_TESTS)
    find_package(GTest CONFIG REQUIRED)
    include(GoogleTest)
endif()
if(DOV_BENCH)
    find_package(benchmark REQUIRED)
endif()
