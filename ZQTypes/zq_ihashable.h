// Interface of packable objects that serve as dictionary and tree keys.
#pragma once

#include "ZQTypes/zq_ipackable.h"

#include <cstdint>

class ZQ_IHashable : public virtual ZQ_IPackable
{
    ZQ_DECLARE_INTERFACE(ZQ_IHashable)
public:
    virtual uint32_t Hash(uint32_t shift) const = 0;
};
