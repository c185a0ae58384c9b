// Module initialisation export of the digital-presses module: after the
// controller module it registers the digital-presses explorer for its
// library section.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DigitalPresses__();
