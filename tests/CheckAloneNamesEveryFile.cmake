# Runs scripts/check-alone.py on the files of tests/data/check-alone, batched
# here as a unity build batches them, and compares the files it names with the
# ones that cannot compile alone (Area.cpp and Tally.cpp use the Length that
# Length.cpp, before them in their batches, defines): with --libraries only the
# library's batch is read, without it the test program's too. Then, on a copy
# of the files, the record of the files that compiled alone: those are not
# parsed again until a file they are compiled from changes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(REMOVE_RECURSE ${WORK})
set(lib ${WORK}/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx)
set(test ${WORK}/tests/CMakeFiles/t.dir/Unity/unity_0_cxx.cxx)
file(WRITE ${lib} "#include \"${TREE}/Length.cpp\"\n#include \"${TREE}/Area.cpp\"\n#include \"${TREE}/Volume.cpp\"\n")
file(WRITE ${test} "#include \"${TREE}/Length.cpp\"\n#include \"${TREE}/Tally.cpp\"\n")
file(WRITE ${WORK}/compile_commands.json "[
{\"directory\": \"${WORK}\", \"command\": \"${CXX} -std=c++20 -o lib.o -c ${lib}\", \"file\": \"${lib}\"},
{\"directory\": \"${WORK}/tests\", \"command\": \"${CXX} -std=c++20 -o t.o -c ${test}\", \"file\": \"${test}\"}
]
")

function(expect_named options expected_named expected_count)
    if(NOT build)
        set(build ${WORK})
    endif()
    execute_process(COMMAND ${Python3_EXECUTABLE} ${CHECK} ${build} ${options}
                    OUTPUT_VARIABLE out RESULT_VARIABLE code)
    string(REGEX MATCHALL "== [^\n]* does not compile alone" named "${out}")
    string(REGEX MATCH "check-alone: [^\n]*" count "${out}")
    if(NOT code EQUAL 1)
        message(FATAL_ERROR "with '${options}' the check passed files that do not compile alone (exit ${code}):\n${out}")
    endif()
    if(NOT named STREQUAL expected_named OR NOT count STREQUAL expected_count)
        message(FATAL_ERROR "with '${options}' the check said:\n${named}\n${count}\nexpected:\n${expected_named}\n${expected_count}")
    endif()
endfunction()

set(area "== tests/data/check-alone/Area.cpp does not compile alone")
set(tally "== tests/data/check-alone/Tally.cpp does not compile alone")
# Length.cpp stands in both batches with the same flags: it is checked once.
expect_named("--libraries" "${area}" "check-alone: 3 files checked alone, 1 failed")
expect_named("--jobs;2" "${area};${tally}" "check-alone: 4 files checked alone, 2 failed")

# The record, on a copy of the library's files whose header can change.
set(build ${WORK}/record)
set(copy ${WORK}/record-tree)
file(COPY ${TREE}/ DESTINATION ${copy})
set(lib ${build}/CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx)
file(WRITE ${lib} "#include \"${copy}/Length.cpp\"\n#include \"${copy}/Area.cpp\"\n#include \"${copy}/Volume.cpp\"\n")
file(WRITE ${build}/compile_commands.json "[
{\"directory\": \"${build}\", \"command\": \"${CXX} -std=c++20 -o lib.o -c ${lib}\", \"file\": \"${lib}\"}
]
")
file(RELATIVE_PATH from_source ${PROJECT_ROOT} ${copy})
set(record "--libraries;--record;${build}/checked.txt")
set(area "== ${from_source}/Area.cpp does not compile alone")
set(volume "== ${from_source}/Volume.cpp does not compile alone")
# First all three are parsed; Length and Volume compiled alone and are recorded.
expect_named("${record}" "${area}" "check-alone: 3 files checked alone, 1 failed, 0 unchanged since the record")
# Nothing changed: only Area, which failed, is parsed again.
expect_named("${record}" "${area}" "check-alone: 1 files checked alone, 1 failed, 2 unchanged since the record")
# The header Volume.cpp includes loses what it uses: Volume is parsed and fails,
# though Volume.cpp itself is as recorded.
file(WRITE ${copy}/Unit.h "// kUnit is gone.\n")
expect_named("${record}" "${area};${volume}" "check-alone: 2 files checked alone, 2 failed, 1 unchanged since the record")
