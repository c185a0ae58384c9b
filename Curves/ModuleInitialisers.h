// Module initialisation export of the curves module: after the controller
// module it registers the curves explorer for its library section.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Curves__();
