# Runs one fuzz target briefly and repeatably (ctest calls this): a fresh work folder for what
# it finds, the kept inputs as seeds (read, never written), a fixed seed and a fixed number of
# runs. A failure leaves the failing input in the work folder; keep it under tests/fuzz/<name>/.
#   cmake -DFUZZER=<binary> -DRUNS=<n> -DKEPT=<folder> -DWORK=<folder> -P fuzz_run.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/found")
execute_process(
  COMMAND "${FUZZER}" -seed=1 -runs=${RUNS} -timeout=60 -print_final_stats=1 -artifact_prefix=${WORK}/
          "${WORK}/found" "${KEPT}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${status}); its input is in ${WORK}/ (keep it under ${KEPT}/)")
endif()
