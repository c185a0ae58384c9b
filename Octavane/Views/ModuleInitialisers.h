// Module initialisation export of the extended-gamut module: after the
// profiles module it gives the profiles explorer its new-profile verb.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__();
