// Module initialisation exports of the proofers module and of the
// ink-limitations module, which has no start-up of its own yet: both need
// only the controller module.
#pragma once

#define ZQ_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

ZQ_MODULE_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Proofers__();
ZQ_MODULE_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkLimitations__();

#undef ZQ_MODULE_EXPORT

// The step the two share: the controller's initialisation, remembered
// once it succeeded; a failure is tried again on the next call.
bool initialiseAfterController(bool& initialised);
