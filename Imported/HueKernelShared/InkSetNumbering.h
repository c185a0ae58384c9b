// The numbering of stored ink-set numbers; apart from the ink types, so
// that readers of stored forms with ink-set types of their own can use it.
#pragma once

// Ink sets are numbered 0 CMYK, 1 CMY, 2 CMYKR, 3 CMYKO ... 18 CMYKOGV
// (InkSets.h). Files this library wrote before its sets had these numbers
// carry no numbering mark; they stored 0 CMYK, 1 CMY, 2 CMYKO, 4 CMYKG, 5 CMYKV,
// 7 CMYKOG, 8 CMYKOV, 13 CMYKGV and 15 CMYKOGV. A stored form that keeps
// ink-set numbers now carries TIDB_INKSET_NUMBERING beside them, and a
// reader turns a number of an unmarked form into today's through
// TIDB_InkSetOfStoredNumber (numbering 0 or 1: the first numbering).
constexpr int TIDB_INKSET_NUMBERING = 2;
// Today's number of a set stored in the first numbering, -1 for a number
// that numbering never gave.
int TIDB_InkSetOfFirstNumbering(int stored);
// The stored number as today's set: unchanged under TIDB_INKSET_NUMBERING
// or later, else through the first numbering; -1 stays -1.
int TIDB_InkSetOfStoredNumber(int stored, int numbering);
