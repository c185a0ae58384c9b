// The columns in which the lists of digital presses show a press
// configuration: a row holds a configuration, or a press, which shows its
// current configuration. Every cell asks the models afresh.
#pragma once

#include "Widgets/ColumnDelegate.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class DigitalPressCalibrationModel;
class QPixmap;
class ProfileModel;
class RefineSpotColorsRecord;

// The configuration of the row: itself, or a press's current one; null
// otherwise.
boost::shared_ptr<DigitalPressCalibrationModel> configurationOfIndex(const QModelIndex& index);
boost::shared_ptr<ProfileModel> profileOfIndex(const QModelIndex& index);
boost::shared_ptr<RefineSpotColorsRecord> refineTaskRecordOfIndex(const QModelIndex& index);

class DigitalPressPrintDimensionsColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressPrintDimensionsColumnDelegate();
    ~DigitalPressPrintDimensionsColumnDelegate() override;
    QVariant defaultData(const QModelIndex& index, int role) const override;

private:
    // Lists re-show the dimensions in a new display unit at once.
    struct UnitsConnection;
    std::unique_ptr<UnitsConnection> m_unitsChanged;
};

class DigitalPressInkTypeColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressInkTypeColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DigitalPressInkLimitationColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressInkLimitationColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DigitalPressProfileColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressProfileColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DigitalPressInkSetColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressInkSetColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DigitalPressScreeningColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressScreeningColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DigitalPressLastActionColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressLastActionColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DigitalPressStatusColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressStatusColumnDelegate();
    // Rows without a configuration first, then by status.
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
    // Draws the status icon centred in the cell.
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
};

// The status icon of the row's configuration: ok, new (no profile) or not
// ok; null for group header rows and rows without a configuration.
QPixmap configurationStatusPixmap(const QModelIndex& index);

class DigitalPressSubstrateColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressSubstrateColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class DigitalPressTypeColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressTypeColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// The unfinished task of the row's configuration as its icon, turning
// while the press owes measurements.
class DigitalPressUnfinishedTasksColumnDelegate : public ColumnDelegate
{
public:
    DigitalPressUnfinishedTasksColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    // Rows without an unfinished refine-spot-colours task first.
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

using DigitalPressColumnPtr = boost::shared_ptr<ColumnDelegate>;
DigitalPressColumnPtr createDigitalPressPrintDimensionsColumnDelegate();
DigitalPressColumnPtr createDigitalPressInkTypeColumnDelegate();
DigitalPressColumnPtr createDigitalPressInkLimitationColumnDelegate();
DigitalPressColumnPtr createDigitalPressProfileColumnDelegate();
DigitalPressColumnPtr createDigitalPressInkSetColumnDelegate();
DigitalPressColumnPtr createDigitalPressScreeningColumnDelegate();
DigitalPressColumnPtr createDigitalPressLastActionColumnDelegate();
DigitalPressColumnPtr createDigitalPressStatusColumnDelegate();
DigitalPressColumnPtr createDigitalPressSubstrateColumnDelegate();
DigitalPressColumnPtr createDigitalPressTypeColumnDelegate();
DigitalPressColumnPtr createDigitalPressUnfinishedTasksColumnDelegate();

// The configuration columns both press explorers list, in their order:
// unfinished task, the given substrate column, print dimensions, ink set,
// ink type, screening, ink limitation (when a press supports it), profile,
// status, last action and keywords; each but the first with the identifier
// its width is remembered under.
std::vector<DigitalPressColumnPtr> configurationListColumns(const DigitalPressColumnPtr& substrate);
