// The screen header: the description of a screen's chain data, as CSB files
// store it (256 bytes, little-endian words) and as generated screens carry it.
#pragma once

#include <cstdint>

struct ScreenHeader
{
    uint16_t identification = 0; // 0x0707 ISB, 0x3150 / 0x7301 CSB
    uint16_t version = 0;
    int32_t flags = 0; // bit 0 asymmetric, 1 two bytes per value, 2 four, 3 no solid
    int32_t A = 0, B = 0, N = 0, M = 0;
    int32_t NC = 0, CL = 0;
    int32_t MAXLEVEL = 0, GAMPIX = 0, GAMTYPE = 0, NOMLIN = 0;
    int32_t VSH = 0, HSH = 0, RVSH = 0, RHSH = 0, V9SH = 0, H9SH = 0, RV9SH = 0, RH9SH = 0;
    int32_t VHD = 0, HHD = 0, RVHD = 0, RHHD = 0;
    int32_t CHAINSTEP = 0, REVSTEP = 0;
    int32_t word104 = 0, word108 = 0;
    int32_t ZMODSC = 0, SCRDATLEN = 0;
    int32_t dataPosition = 0;
    int32_t word124 = 0, word128 = 0;
    int32_t NUMBER = 0;
    char DESCR[64] = {};
};

constexpr uint16_t kIsbIdentification = 0x0707;
constexpr uint16_t kCsbThresholds = 0x3150;
constexpr uint16_t kCsbRuns = 0x7301;
constexpr int kCsbHeaderSize = 256;
