// Boilerplate every registered class declares: its record getter, its
// class name for typed casts and its FindClass override.
#pragma once

#include "ZQTypes/zq_tclassinfo.h"

#define ZQ_DECLARE_CLASS(C)                                                                                            \
public:                                                                                                                \
    static ZQ_TClassInfo* ClassInfo();                                                                                 \
    static const char* StaticClassName() { return #C; }                                                                \
    void* FindClass(const char* name) override;

// An interface of the catalogue: record flagged as interface, size 0, no base,
// holding the record of its base interface.
#define ZQ_DECLARE_INTERFACE(I) ZQ_DECLARE_CLASS(I)
