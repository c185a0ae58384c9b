// A library that hands the program its names and messages as catalogue
// keys: its upper-case texts are keys, its other texts are shown as they are.
#include "Imported/HueMeasureUiShared/Meter.h"

const char* const kNames[] = {"", "IN THE CATALOGUE", "M1 (D50)", "Shown as it is"};
const char* const kMessage = "MISSING AS A LIBRARY MESSAGE";
// const char* const kGone = "MISSING IN A LIBRARY COMMENT";
