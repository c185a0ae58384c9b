// Module initialisation export of the ink-limitations module: after the
// controller module it registers the ink limitations explorer for its
// library section.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkLimitations__();
