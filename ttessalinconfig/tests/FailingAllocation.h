// Makes one allocation of this thread fail: the first of at least a given
// size while an instance lives. The failures the library must survive
// (a copy of a huge name, a block of a huge byte count) are provoked by
// inputs that make exactly that allocation the large one.
#pragma once

#include <cstddef>

namespace ttctest {

class FailLargeAllocation
{
public:
    explicit FailLargeAllocation(std::size_t from);
    ~FailLargeAllocation();
    FailLargeAllocation(const FailLargeAllocation&) = delete;
    FailLargeAllocation& operator=(const FailLargeAllocation&) = delete;

    // Whether the allocation was refused.
    bool failed() const;
};

} // namespace ttctest
