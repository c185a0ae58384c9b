// Utility library: the process-wide error callback and last-error text,
// text normalisation and case-blind comparison.
#pragma once

using error_callback = void (*)(const char* text);

// Installs the function that receives every error the library reports;
// null removes it.
void error_hand_set_callback(error_callback callback);
// Reports an error: remembers it as this thread's last error and hands it
// to the installed callback.
void error_set(const char* text);
// The calling thread's last error text, or null when there is none.
const char* error_get();
// Forgets the calling thread's last error.
void error_clear();

// Normalises text in place: leading and trailing white space removed and
// each inner run of white space replaced by one space. Returns text.
char* normstr_wc(char* text);

// Compares two texts without regard to ASCII letter case, like strcmp.
int strcmp_ci(const char* a, const char* b);
// The same over at most n characters, like strncmp.
int strncmp_ci(const char* a, const char* b, unsigned long n);
// Finds needle in text without regard to ASCII letter case; the position of
// the first match, or null (also for null arguments).
const char* strstr_ci(const char* text, const char* needle);
// Reports an error with the source file and line it comes from: the text
// " (File <file> line <line>)" appended goes to error_set and the error stream.
void error_mess_fl(const char* text, const char* file, int line);
