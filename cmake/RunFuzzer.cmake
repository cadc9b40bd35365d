# SPDX-FileCopyrightText: 2026 The Kax developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target for a while over its seeds; fails when it finds a fault.
#   cmake -DFUZZER=bin -DCORPUS=folder -DSEEDS=folders -DMAX_LEN=n -DSECONDS=s -DARTIFACTS=prefix
#         -P RunFuzzer.cmake
file(MAKE_DIRECTORY ${CORPUS})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -max_len=${MAX_LEN}
          -print_final_stats=1 -artifact_prefix=${ARTIFACTS} ${CORPUS} ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a fault (exit ${result}); the input is kept as ${ARTIFACTS}*")
endif()
