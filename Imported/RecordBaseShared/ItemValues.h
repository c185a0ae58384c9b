// Numbers as item texts: a row of doubles written as one text, each in its
// shortest form that reads back to the same double, separated by blanks.
#pragma once

// Writes count values into text (which needs 25 bytes per value); 0 on
// success, -1 for bad arguments or a value that is not finite.
int str_itemstr_from_double(const double* values, int count, char* text);
// Reads exactly count values from text into values; 0 on success, -1 when
// the text holds fewer, more, or something that is no number (values then
// partly written).
int str_double_from_itemstr(const char* text, int count, double* values);
