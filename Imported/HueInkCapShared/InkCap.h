// Ink limitation: the total ink of a pixel clipped after a colour conversion.
#pragma once

struct TCMSIL_InkLimit;
typedef void (*TCMSIL_LogCallBack)(const char* text);

// Where the library's information and error messages go (none: dropped).
void TCMSIL_SetLogCallBacks(TCMSIL_LogCallBack info, TCMSIL_LogCallBack error);
// Opens a named limitation; null (with an error message) when it cannot.
TCMSIL_InkLimit* TCMSIL_InkLimitDBNew(const char* name);
int TCMSIL_InkLimitGetInkSetNumber(const TCMSIL_InkLimit* limit);
// Values from inMin..inMax to outMin..outMax, pixels per call, the index of
// the white ink (-1: none). 0 on success.
int TCMSIL_InkLimitInitConvert(TCMSIL_InkLimit* limit, int inMin, int inMax, int outMin, int outMax, int pixels,
                               int whiteIndex);
// The number of ink lines a conversion hands over (set by the caller that
// knows the output inks); 0 on success.
int TCMSIL_InkLimitSetInkCount(TCMSIL_InkLimit* limit, int inks);
// Clips one planar line per ink in place; 0 on success.
int TCMSIL_InkLimitConvert(void* limit, unsigned char** lines, int pixels);
void TCMSIL_InkLimitKill(TCMSIL_InkLimit* limit);
