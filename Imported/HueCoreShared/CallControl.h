// Test control of the library stand-in: the calls of the strategy
// conversion and saving are journalled, and a test can make the n-th next
// call of one of them fail as the library would (non-zero status, the
// reason in the strategy's error text and error_get()).
#pragma once

#include <string>
#include <vector>

std::vector<std::string> TCMS_CallJournal();
void TCMS_ClearCallJournal();
// The n-th next call (1 = the next) of the named function fails; 0 clears.
void TCMS_FailCall(const char* function, int n);
// The n-th next call (1 = the next) of the named function raises an
// exception instead of answering, as a fault inside the library would: one
// of the library's own kind, which is no std::exception and carries no text,
// or a std::runtime_error with the text when one is given. 0 clears.
void TCMS_ThrowCall(const char* function, int n, const char* text = nullptr);
