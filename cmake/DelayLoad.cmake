# Delay-load imports for mingw-w64: a program linked this way loads each of
# these DLLs at its first call into it, not at its start.
#
#   quintavo_delay_load(TARGET DLL...)
#
# makes, for each DLL (as its import library is named: ole32, comctl32, ...),
# a delay-load import library of all that mingw-w64's own one exports, and
# puts their folder first on TARGET's library path: every -l of its link,
# its libraries' and the toolchain's default ones too, takes them, so that
# no code needs to name them.
function(quintavo_delay_load target)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}-delay-load)
    set(made "")
    foreach(dll IN LISTS ARGN)
        find_library(QUINTAVO_IMPORT_${dll} NAMES ${dll} NO_CACHE REQUIRED)
        set(library ${folder}/lib${dll}.a)
        add_custom_command(
            OUTPUT ${library}
            COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DIMPORT=${QUINTAVO_IMPORT_${dll}}
                    -DOUT=${library} -P ${PROJECT_SOURCE_DIR}/cmake/DelayLoadLibrary.cmake
            DEPENDS ${QUINTAVO_IMPORT_${dll}} ${PROJECT_SOURCE_DIR}/cmake/DelayLoadLibrary.cmake
            VERBATIM)
        list(APPEND made ${library})
    endforeach()
    add_custom_target(${target}_delay_load DEPENDS ${made})
    add_dependencies(${target} ${target}_delay_load)
    target_link_directories(${target} BEFORE PRIVATE ${folder})
    # The libraries are made before the link, but the link knows them only by -l.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${made})
endfunction()
