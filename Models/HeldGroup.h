// A group that a collection hands out and keeps while anyone holds it. The
// collection holds it weakly: the group holds the collection as its source,
// so a strong pointer both ways would keep both alive for ever.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

template <class Group, class Make>
boost::shared_ptr<Group> heldGroup(boost::weak_ptr<Group>& held, Make make)
{
    boost::shared_ptr<Group> group = held.lock();
    if (!group) {
        group.reset(make());
        held = group;
    }
    return group;
}
