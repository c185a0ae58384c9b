// Topic/key stores of the colour-management library ("cache files"): small
// files of named topics, each holding typed keys (text or integer) in the
// order they were first set. The program keeps compare sessions in them.
//
// File syntax (UTF-8, LF line ends):
//   #TCMSCACHE 1
//   [topic]
//   key=s:text
//   key=i:-12
// A backslash escapes "\\", "\n", "\r", "=", "[" and "]" in topics, keys
// and texts. Reading refuses a file without the first line, a malformed
// line, or one larger than 16 MiB.
#pragma once

struct TCacheFile;

// Create 1: an empty store that Flush writes to path (an existing file is
// not read). Create 0: the store read from path; null, with the reason in
// error_get(), when the file cannot be read or is no store.
TCacheFile* TCMS_CacheFileNew(const char* path, int create);
// 0 when the topic exists afterwards.
int TCMS_CacheFileCreateTopic(TCacheFile* store, const char* topic);
// Set a key of a topic (created when missing); the two flags of the text
// form are recorded in the journal only. 0 on success.
int TCMS_CacheFileChangeString(TCacheFile* store, const char* topic, const char* key, const char* value, bool flag1,
                               bool flag2);
int TCMS_CacheFileChangeInt(TCacheFile* store, const char* topic, const char* key, int value);
// 0 when the key exists with a value of that type that fits: a text needs
// room for its terminator and is never cut; otherwise non-zero and the
// output untouched.
int TCMS_CacheFileSearchString(TCacheFile* store, const char* topic, const char* key, char* out, int capacity,
                               bool flag1, bool flag2);
int TCMS_CacheFileSearchInt(TCacheFile* store, const char* topic, const char* key, int* out);
// Writes the store through a temporary file renamed over the target; 0 on
// success, else the reason in error_get() and the old file unchanged.
int TCMS_CacheFileFlush(TCacheFile* store);
void TCMS_CacheFileKill(TCacheFile* store);
