// What the select-proofer page needs of the refine-inks wizard's proofer
// code: the columns of the proofer list and the model behind a row.
#pragma once

#include "Widgets/ColumnDelegate.h"

#include <boost/shared_ptr.hpp>

class ColorObjectModel;
class ProoferModel;

// The colour-object model of the row (its colour-object item under role
// 33); null when none.
boost::shared_ptr<ColorObjectModel> colorObjectModelFromIndex(const QModelIndex& index);

// A proofer column whose cells come from the row's proofer.
class ProoferColumnDelegate : public ColumnDelegate
{
public:
    QVariant defaultData(const QModelIndex& index, int role) const override;

protected:
    virtual QVariant prooferData(const ProoferModel& proofer, int role) const = 0;
};

class ProoferUnfinishedTasksColumnDelegate : public ProoferColumnDelegate
{
public:
    ProoferUnfinishedTasksColumnDelegate();

protected:
    QVariant prooferData(const ProoferModel& proofer, int role) const override;
};

class ProoferNameColumnDelegate : public ProoferColumnDelegate
{
public:
    ProoferNameColumnDelegate();

protected:
    QVariant prooferData(const ProoferModel& proofer, int role) const override;
};

class ProoferInkSetColumnDelegate : public ProoferColumnDelegate
{
public:
    ProoferInkSetColumnDelegate();

protected:
    QVariant prooferData(const ProoferModel& proofer, int role) const override;
};

class ProoferOutputProfileColumnDelegate : public ProoferColumnDelegate
{
public:
    ProoferOutputProfileColumnDelegate();

protected:
    QVariant prooferData(const ProoferModel& proofer, int role) const override;
};

class ProoferLastRecalibrateColumnDelegate : public ProoferColumnDelegate
{
public:
    ProoferLastRecalibrateColumnDelegate();

protected:
    QVariant prooferData(const ProoferModel& proofer, int role) const override;
};

class ProoferLastSetupStatusColumnDelegate : public ProoferColumnDelegate
{
public:
    ProoferLastSetupStatusColumnDelegate();

protected:
    QVariant prooferData(const ProoferModel& proofer, int role) const override;
};
