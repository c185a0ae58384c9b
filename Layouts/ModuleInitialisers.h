// Module initialisation export of the layouts module: after the controller
// module it registers the layouts explorer for its library section and
// gives the shared wizard pages the chart PDF operations.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Layouts__();
