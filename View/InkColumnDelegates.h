// The columns that ink lists share: the ink's name, its ink book and how it
// is defined. Every ink list of the program takes its columns from the three
// makers so that titles and widths stay the same everywhere.
#pragma once

#include "Widgets/ColumnDelegate.h"

#include <boost/shared_ptr.hpp>

class ColorObjectNameColumnDelegate;

// "INK BOOK", 200 wide: the display name of the row's ink's book; empty for
// a row that holds no ink.
class InkInkBookNameColumnDelegate : public ColumnDelegate
{
public:
    InkInkBookNameColumnDelegate();
    ~InkInkBookNameColumnDelegate() override;

    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// "DEFINED BY", 120 wide: the translated definition type of the row's ink;
// empty for a row of another kind.
class InkDefinedByColumnDelegate : public ColumnDelegate
{
public:
    InkDefinedByColumnDelegate();
    ~InkDefinedByColumnDelegate() override;

    QVariant defaultData(const QModelIndex& index, int role) const override;
};

boost::shared_ptr<ColorObjectNameColumnDelegate> makeInkNameColumnDelegate();
boost::shared_ptr<InkInkBookNameColumnDelegate> makeInkBookNameColumnDelegate();
boost::shared_ptr<InkDefinedByColumnDelegate> makeInkDefinedByColumnDelegate();
