# Runs each SQL file of SOURCES through the sqlite3 tool into OUTPUT; stops at the
# first error (the tool's -bail) so that a faulty file fails the build.
foreach(sql IN LISTS SOURCES)
    execute_process(
        COMMAND ${SQLITE3} -bail ${OUTPUT} ".read \"${sql}\""
        RESULT_VARIABLE result
        ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
        message(FATAL_ERROR "standards database: ${sql}: ${errors}")
    endif()
endforeach()
