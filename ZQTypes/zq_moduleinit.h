// Module initialisation of the base library: registers and validates every
// class of the library in a fixed order. Call it before other threads use the
// library; the middleware's own initialisation calls it first.
#pragma once

#include <cstddef>

// True once every class is registered and its class initialiser has run; a
// false result is retried at the next call.
extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_zqtypes__();

// The names of the library's classes in registration order.
const char* const* zq_ModuleClassNames(size_t* count);
