#!/usr/bin/env bash
# Checks that clausifying keeps a problem's status: the clauses that
# talvoro --mode clausify prints for each benchmark problem go to SPASS,
# whose answer must never contradict problems.tsv.
#
#   bench/clausify-check.sh [-t SECONDS] [-l LIST] [-j JOBS] [-v]
#
# The options are those of bench/run-problems.sh (SPASS gets SECONDS, 10 by
# default); exits 1 when an answer contradicts the expected status.
exec "$(dirname "$0")/run-problems.sh" "$@" clausify-spass
