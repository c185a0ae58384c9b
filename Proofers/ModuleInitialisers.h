// Module initialisation export of the proofers module: it needs only the
// controller module.
#pragma once

#define ZQ_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

ZQ_MODULE_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Proofers__();

#undef ZQ_MODULE_EXPORT

// The step the proofers' export takes: the controller's initialisation, remembered
// once it succeeded; a failure is tried again on the next call.
bool initialiseAfterController(bool& initialised);
