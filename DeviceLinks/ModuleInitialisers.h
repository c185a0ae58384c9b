// Module initialisation export of the device-links module: after the
// controller module it registers the device links explorer for its
// library section.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_DeviceLinks__();
