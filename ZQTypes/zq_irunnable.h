// Interface of objects that run on a thread.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_iinterface.h"

#include <cstdint>

class ZQ_IRunnable : public virtual ZQ_IInterface
{
    ZQ_DECLARE_INTERFACE(ZQ_IRunnable)
public:
    // The thread's exit code.
    virtual int32_t Run(void* argument) = 0;
};
