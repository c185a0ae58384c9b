// Handles of imported libraries that live for the whole process: null until
// the initialisation that opens them has run, closed by the program's end.
#pragma once

struct TDM_Registry;
struct CMSDFE_Link;
struct CCurveContext;

// The device-manager database opened by the initialisation.
TDM_Registry*& deviceManagerHandle();
// The digital-press front-end link; only the framework's initialisation
// opens it, so the desktop program leaves it null.
CMSDFE_Link*& frontEndConnectionHandle();
// The curve library's context over the curve folder, opened by the
// initialisation; the curve models pass it to every curve call.
CCurveContext*& curveLibraryHandle();
