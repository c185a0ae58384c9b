// What a run of the program ends with besides its exit code: why it failed,
// and what it could not keep (a report, its log). A settings-file run told
// a failure ends with the failure code; the reasons go to the standard
// error stream, to the log while it can be written, and to the file that
// the environment variable ZQ_RUN_OUTCOME_FILE names, where the script
// that started the run reads them for the sentence it ends with.
#pragma once

#include <string>
#include <vector>

// Name of the environment variable of the outcome file.
extern const char* const kRunOutcomeFileVariable;

// The run failed: why, in a few words ("the recalibration failed on ...").
// Each reason is kept once, in the order told; any thread may tell.
void noteRunFailure(const std::string& why);
// The reasons told so far.
std::vector<std::string> runFailures();
// The reasons joined into one sentence part: "a; b"; empty without any.
std::string runFailureText();
// Forgets every reason (a new run in the same process, a test).
void resetRunOutcome();
// Writes the reasons, one a line, to the outcome file when the variable
// names one (an empty file when there are none, so that no earlier run's
// reasons are read as this one's); false when that file cannot be written.
bool writeRunOutcomeFile();
