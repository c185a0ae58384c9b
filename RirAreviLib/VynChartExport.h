#pragma once
// Linkage of the chart libraries' exports. The host build exports plain C
// names; the desktop build (VYNCHART_CPP_LINKAGE) exports the same functions
// with C++ linkage. Both give them default visibility.

#define VYNCHART_API __attribute__((visibility("default")))

#ifdef VYNCHART_CPP_LINKAGE
#define VYNCHART_EXTERN_BEGIN
#define VYNCHART_EXTERN_END
#else
#define VYNCHART_EXTERN_BEGIN extern "C" {
#define VYNCHART_EXTERN_END }
#endif
