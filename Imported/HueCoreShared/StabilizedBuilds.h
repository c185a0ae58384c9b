// Stabilised colour builds: the ink values with which a profile prints a
// Lab colour once the strategy's stabilise rules have thinned them out.
#pragma once

struct TProc;

// lab: the colour (D50). values: one per channel of proc, ink fractions
// (0 no ink, 1 solid); on entry the most each ink may take (0 keeps it
// out), on return the build. count: the number of inks the build uses.
// inkUsage (may be null or shorter): '-' keeps a channel at no ink.
// par: a stabilise parameter block (may be null: no rules). policy and
// tolerance are the strategy's CMYK policy and tolerance; a tolerance
// above 0 drops inks below it when policy is 1. 0 on success.
int TCMS_ProcGenerateStabilizedColorBuild(const TProc* proc, const void* par, const double* lab, double* values,
                                          int* count, const char* inkUsage, int policy, double tolerance);
