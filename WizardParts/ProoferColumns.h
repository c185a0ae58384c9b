// The columns in which proofer lists show proofers, and the texts and
// pictures of a proofer's set-up state and of its unfinished refine-inks
// task. Every cell is computed when the view asks for it.
#pragma once

#include "View/ColorObjectNameColumn.h"
#include "Widgets/ColumnDelegate.h"

#include <boost/shared_ptr.hpp>

#include <QIcon>
#include <QPixmap>
#include <QString>

class ActionLock;
class ColorObjectModel;
class ProoferModel;
class RefineInksRecord;

// The colour-object model of the row; null when none.
boost::shared_ptr<ColorObjectModel> colorObjectModelFromIndex(const QModelIndex& index);
// The row's proofer; null when the row has none.
boost::shared_ptr<ProoferModel> prooferFromIndex(const QModelIndex& index);

// "LAST CHECK ON: ", "RECALIBRATED ON: ", ... with the date of the
// proofer's last set-up action.
QString prooferSetupText(const ProoferModel& proofer);
// What is wrong with the row's output profile; empty when nothing. missing
// is set when the proofer's profile is not in the database.
QString outputProfileProblem(const QModelIndex& index, bool* missing);
QString qlfFileProblem(const QModelIndex& index);
// The orange "1" badge of an unfinished task, outlined when the task can
// no longer be resumed; and a picture with that badge in its corner.
QPixmap unfinishedTaskBadge(const RefineInksRecord& record);
QIcon badgedIcon(const QString& pixmapPath, const RefineInksRecord& record);
// The unfinished refine-inks task of the proofer; null when none.
boost::shared_ptr<RefineInksRecord> unfinishedRefineInksRecord(const boost::shared_ptr<ProoferModel>& proofer);
// Gives a locked refine-inks action the badge and the tool-tip line of the
// proofer's unfinished task; the lock keeps what the action had before.
void markUnfinishedRefineInksTask(ActionLock& lock, const boost::shared_ptr<ProoferModel>& proofer);

class ProoferNameColumnDelegate : public ColorObjectNameColumnDelegate
{
public:
    ProoferNameColumnDelegate();
};

class ProoferLastRecalibrateColumnDelegate : public ColumnDelegate
{
public:
    ProoferLastRecalibrateColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class ProoferLastSetupStatusColumnDelegate : public ColumnDelegate
{
public:
    ProoferLastSetupStatusColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    // 1 when the left row sorts first: no proofer, unreadable history, never
    // set up, failed set-up, then the latest set-up first.
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class ProoferInkSetColumnDelegate : public ColumnDelegate
{
public:
    ProoferInkSetColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class ProoferOutputProfileColumnDelegate : public ColumnDelegate
{
public:
    ProoferOutputProfileColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

class ProoferUnfinishedTasksColumnDelegate : public ColumnDelegate
{
public:
    ProoferUnfinishedTasksColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class ProoferQlfFileNameColumnDelegate : public ColumnDelegate
{
public:
    ProoferQlfFileNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
};

// The status column's icon: new, ok or not ok.
QString prooferSetupStatusPixmapPath(const QModelIndex& index);
