// Screen information: display names of the dot shapes of a screen folder.
#pragma once

struct SCRINFO;

// Opens the screen information of a folder; "%NAME%" in the text is
// replaced by the value of the logical name NAME. The dot-name table
// "dotnames.rdb" of the folder is optional: without it every dot shape
// lacks a display name. Null when the folder is unknown or the table is
// damaged.
SCRINFO* scrinfo_open(const char* folder);
// 0, or -1 for a null handle.
int scrinfo_close(SCRINFO* info);
// The display name of a dot shape key (compared without regard to case),
// or null when the table has none; valid until scrinfo_close.
const char* scrinfo_dotname(SCRINFO* info, const char* key);
