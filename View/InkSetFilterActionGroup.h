// The "INK SET" menu of an explorer's search bar: one checkable entry per
// ink set, and the combined process-plus-extra-inks entries, each keeping
// only the objects of its ink set. What "of its ink set" means is the
// creator's filter's business: it gets the object, the entry's ink-set
// number and whether the entry is a combined one.
#pragma once

#include "Widgets/SearchModel.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class ColorObjectModel;
class QActionGroup;
class QObject;

class InkSetFilterActionGroup : public FilterByItemSection
{
public:
    using Filter = boost::function<bool(const boost::shared_ptr<ColorObjectModel>&, int inkSet, bool combined)>;

    // The actions belong to an exclusive action group owned by the parent.
    InkSetFilterActionGroup(QObject* parent, const Filter& filter);
    ~InkSetFilterActionGroup();

    QActionGroup* actionGroup() const { return actionGroup_; }

private:
    void addEntry(const QString& text, int inkSet, bool combined);

    Filter filter_;
    QActionGroup* actionGroup_;
};

// The usual filter's test of an object's ink set against an entry's: the
// same number, or for a combined entry the same once both are standardised
// (ink sets the library does not know all standardise alike).
bool inkSetMatchesEntry(int own, int entryInkSet, bool combined);
