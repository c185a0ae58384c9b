// Module initialisation exports: true when the module and every module it
// needs are ready.
#pragma once

#define ZQ_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

ZQ_MODULE_EXPORT bool __ZQ_INITIALIZATION_FUNCTION_Chromaplan_Octavane__();

#undef ZQ_MODULE_EXPORT
