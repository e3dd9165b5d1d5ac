#!/bin/bash
# A test program run with a filter that matches none of its cases (a typo
# in GTEST_FILTER) fails and says so, instead of passing with nothing run.
# $1: a GoogleTest program.
set -u
output=$(GTEST_FILTER='no_such_suite.no_such_case' "$1" 2>&1)
code=$?
if [ $code -eq 0 ]; then
    echo "FAIL a filter that matches no case passed:"
    echo "$output"
    exit 1
fi
if ! echo "$output" | grep -q 'No test case of this program matches the filter "no_such_suite.no_such_case"'; then
    echo "FAIL the program failed ($code) without saying that the filter matches no case:"
    echo "$output"
    exit 1
fi
echo "ok   a filter that matches no case fails, saying so"
