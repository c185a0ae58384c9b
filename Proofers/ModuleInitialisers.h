// Module initialisation exports of the proofers module and of the layouts
// and ink-limitations modules, which have no code of their own yet: each
// needs only the controller module.
#pragma once

#define ZQ_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

ZQ_MODULE_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Proofers__();
ZQ_MODULE_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Layouts__();
ZQ_MODULE_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_InkLimitations__();

#undef ZQ_MODULE_EXPORT

// The step the three share: the controller's initialisation, remembered
// once it succeeded; a failure is tried again on the next call.
bool initialiseAfterController(bool& initialised);
