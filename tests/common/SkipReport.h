// What a test program could not check here is said by name, not counted as a
// pass: the runner marks the whole program skipped, and scripts/test lists
// each line.
#pragma once

// The exit code of a program whose tests all passed or were skipped, with at
// least one skipped; ctest's SKIP_RETURN_CODE for every test entry.
constexpr int kTestsSkippedExitCode = 77;

// Runs every test selected. Prints one line per skipped test,
// "skipped: Suite.Name: reason", after the run; answers 1 when a test failed,
// kTestsSkippedExitCode when none failed but some were skipped that
// tests/expected-skips does not list for this entry and run
// (TAVIK_EXPECTED_SKIPS, from scripts/test), else 0.
// InitGoogleTest must have been called.
int RunTestsReportingSkips();
