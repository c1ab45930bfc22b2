# Writes a delay-load import library OUT for the DLL of mingw-w64's import
# library IMPORT, exporting all that one does (cmake/DelayLoad.cmake):
#
#   cmake -DNM=... -DDLLTOOL=... -DIMPORT=libole32.a -DOUT=.../libole32.a -P DelayLoadLibrary.cmake
execute_process(COMMAND ${DLLTOOL} --identify ${IMPORT} OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NM} ${IMPORT} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
# Each export is an import symbol __imp_NAME.
string(REGEX MATCHALL "[0-9a-f]+ I __imp_[^\r\n]+" imports "${symbols}")
set(exports "")
foreach(line IN LISTS imports)
    string(REGEX REPLACE ".* I __imp_" "" name "${line}")
    list(APPEND exports "${name}")
endforeach()
list(REMOVE_DUPLICATES exports)
list(SORT exports)
if(NOT exports)
    message(FATAL_ERROR "${IMPORT} exports nothing")
endif()
list(JOIN exports "\n" lines)
get_filename_component(folder ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${OUT}.def "LIBRARY ${dll}\nEXPORTS\n${lines}\n")
execute_process(COMMAND ${DLLTOOL} --input-def ${OUT}.def --dllname ${dll} --output-delaylib ${OUT}
                COMMAND_ERROR_IS_FATAL ANY)
