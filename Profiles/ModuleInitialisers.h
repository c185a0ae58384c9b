// Module initialisation export of the profiles module: after the controller
// module it registers the profiles explorer for its library section.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Profiles__();
