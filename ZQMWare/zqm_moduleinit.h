// Module initialiser of the middleware: the base library's first, then the
// class records of the client, the server and every middleware exception, so
// that replies find them and no thread registers one lazily.
#pragma once

extern "C" __attribute__((visibility("default"))) bool __ZQ_INITIALIZATION_FUNCTION_ZQMWare__();
