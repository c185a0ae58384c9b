// The proofer list's columns and the set-up and task texts behind them.
#include "WizardParts/ProoferColumns.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LocalDateTime.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "View/ActionLock.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemPainting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBrush>
#include <QPainter>

namespace {

// What a proofer's last set-up item says. The other fields mean something only when read is true,
// so callers test read before they use them.
struct SetupInfo
{
    bool read = false;
    LocalDateTime date;
    // Compared with the enumerators of ProoferModel, such as None or ProfileChange.
    int kind = 0;
    bool within = false;
};

// The proofer fills date, kind and within through the call's arguments, and its return value
// becomes read. Each call asks the proofer afresh, and nothing is kept between cells.
SetupInfo setupInfo(const ProoferModel& proofer)
{
    SetupInfo info;
    info.read = proofer.lastSetupItem(info.date, info.kind, info.within);
    return info;
}

QString dateTimeText(const LocalDateTime& d)
{
    return formatDateTimeFields(d.year, d.month, d.day, d.hour, d.minute, d.second, true, 0);
}

bool isNullDate(const LocalDateTime& d)
{
    // Month and day count as unset at 0 and at 1, so both 0-0-0 and 0-1-1 at 00:00:00 are null.
    // One second past midnight on that day is already a date.
    return d.year == 0 && d.month <= 1 && d.day <= 1 && d.hour == 0 && d.minute == 0 && d.second == 0;
}

// Paints the status picture straight from the row's proofer, which is why the status column
// supplies this delegate and no cell data of its own.
class ProoferSetupStatusItemDelegate : public AlignedIconItemDelegate
{
public:
    explicit ProoferSetupStatusItemDelegate(QAbstractItemView* owner) : AlignedIconItemDelegate(owner, 1) {}

protected:
    QPixmap pixmap(const QModelIndex& index) const override { return QPixmap(prooferSetupStatusPixmapPath(index)); }
};

QVariant emptyIcon() { return QVariant(emptyIconPixmap()); }

// A column that warns about its cell: the warning icon with the problem as
// tool tip, or an empty icon.
QVariant problemData(const QString& problem, int role)
{
    // A role other than decoration gets the problem text itself, so callers pass in just the
    // decoration and tool-tip roles. With no problem the tool tip is an empty string, for which Qt
    // shows none.
    if (role == Qt::DecorationRole)
        return problem.isEmpty() ? emptyIcon() : QVariant(QPixmap(QStringLiteral(":/WarningIcon.png")));
    return problem;
}

} // namespace

boost::shared_ptr<ColorObjectModel> colorObjectModelFromIndex(const QModelIndex& index)
{
    return colorObjectFromIndex(index);
}

boost::shared_ptr<ProoferModel> prooferFromIndex(const QModelIndex& index)
{
    // The cast also gives null for a row whose colour object is of another kind, so one null test
    // covers invalid indexes, empty rows and other objects. An invalid index is never passed on to
    // the lookup.
    return index.isValid() ? boost::dynamic_pointer_cast<ProoferModel>(colorObjectModelFromIndex(index))
                           : boost::shared_ptr<ProoferModel>();
}

QString prooferSetupText(const ProoferModel& proofer)
{
    const SetupInfo info = setupInfo(proofer);
    if (!info.read)
        return translateToQString("ERROR GETTING SETUP DATA FOR THIS PROOFER");
    switch (info.kind) {
    case ProoferModel::None: return translateToQString("NO PROFILE ATTACHED");
    case ProoferModel::ProfileChange:
        // A profile change may come without a date: a null one reads "PROFILED ON: UNKNOWN"
        // instead of a formatted row of zeros.
        return translateToQString("PROFILED ON: ")
               + (isNullDate(info.date) ? translateToQString("UNKNOWN") : dateTimeText(info.date));
    case ProoferModel::Check: return translateToQString("LAST CHECK ON: ") + dateTimeText(info.date);
    case ProoferModel::Recalibration: return translateToQString("RECALIBRATED ON: ") + dateTimeText(info.date);
    case ProoferModel::Relinearization: return translateToQString("RELINEARIZED ON: ") + dateTimeText(info.date);
    // A kind not listed above leaves the cell blank, which differs from the error text for
    // unreadable data.
    default: return QString();
    }
}

QString prooferSetupStatusPixmapPath(const QModelIndex& index)
{
    const auto proofer = prooferFromIndex(index);
    const SetupInfo info = proofer ? setupInfo(*proofer) : SetupInfo();
    // Unreadable data shares the "new" picture with a proofer that was never set up; the text of
    // prooferSetupText tells the two apart. within is looked at only after these cases are out of
    // the way.
    if (!proofer || !info.read || info.kind == ProoferModel::None)
        return QStringLiteral(":/status-new-16h.png");
    return info.within ? QStringLiteral(":/status-ok-16h.png") : QStringLiteral(":/status-nok-16h.png");
}

// The text and missing are separate answers. A proofer with no profile name at all sets missing
// yet returns an empty text, while a QLF mismatch returns a text and leaves missing alone. missing
// may be null, and it is never reset here, so the caller must start it at false.
QString outputProfileProblem(const QModelIndex& index, bool* missing)
{
    const auto proofer = prooferFromIndex(index);
    if (!proofer)
        return QString();
    // An existing profile is checked only for its QLF name: first that it has one, then that it
    // matches the proofer's, where a result of 0 from the comparison means a match.
    if (const ProfileModelPtr profile = proofer->outputProfile()) {
        const std::string qlf = profile->qlfName();
        if (qlf.empty())
            return translateToQString("THE OUTPUT PROFILE DOES NOT HAVE AN QLF FILE SET");
        if (strcmp_ci(qlf.c_str(), proofer->qlfFileName().c_str()) != 0)
            return translateToQString("THE OUTPUT PROFILE HAS A DIFFERENT QLF FILE SET");
        return QString();
    }
    if (missing)
        *missing = true;
    return proofer->outputProfileName().empty()
               ? QString()
               : translateToQString("THE ASSIGNED PROFILE DOES NOT EXIST IN THE DATABASE.");
}

QString qlfFileProblem(const QModelIndex& index)
{
    const auto proofer = prooferFromIndex(index);
    // A row without a proofer has no problem to report, so its text is empty just as for a proofer
    // with a file name.
    return proofer && proofer->qlfFileName().empty() ? translateToQString("THE PROOFER DOES NOT HAVE AN QLF FILE SET")
                                                     : QString();
}

// The same badge serves the list cell and the corner of an action's icon, so both show a task's
// state alike.
QPixmap unfinishedTaskBadge(const RefineInksRecord& record)
{
    const QColor orange(255, 150, 50, 255);
    return makeNumberBadge(1, ItemPaintState(), orange, orange, true, record.isResumable() ? 0 : 1);
}

QIcon badgedIcon(const QString& pixmapPath, const RefineInksRecord& record)
{
    QPixmap picture(pixmapPath);
    const QPixmap badge = unfinishedTaskBadge(record);
    // A picture that failed to load cannot be painted on, so it is passed on as it is and gives an
    // empty icon. Otherwise the badge sits flush with the top right corner: on a picture 32 wide,
    // a badge 16 wide starts at x = 16. The inner block ends the painter before the picture is
    // copied into the icon.
    if (!picture.isNull()) {
        QPainter painter(&picture);
        painter.drawPixmap(picture.width() - badge.width(), 0, badge);
    }
    return QIcon(picture);
}

boost::shared_ptr<RefineInksRecord> unfinishedRefineInksRecord(const boost::shared_ptr<ProoferModel>& proofer)
{
    IncompleteWorkModel* model = incompleteWorkModel();
    if (!proofer || !model)
        return {};
    // The lookup gets functions that fetch the ids, not the ids themselves. Each captures the
    // shared pointer by value, so the proofer lives as long as the lookup may call them.
    return model->findRefineInksRecord(
        ProoferLookup{[proofer] { return proofer->stationId(); }, [proofer] { return proofer->deviceId(); }});
}

void markUnfinishedRefineInksTask(ActionLock& lock, const boost::shared_ptr<ProoferModel>& proofer)
{
    const auto record = unfinishedRefineInksRecord(proofer);
    QAction* action = lock.action();
    if (!record || !action)
        return;
    lock.setIcon(badgedIcon(QStringLiteral(":/RefineSpotColorsToolIcon.png"), *record));
    // The line is added below the action's present tool tip, so that text must already be in place
    // when this runs.
    lock.setToolTip(action->toolTip() + QLatin1Char('\n') + translateToQString("UNFINISHED REFINE INKS TASK."));
}

ProoferNameColumnDelegate::ProoferNameColumnDelegate()
{
    setWidth(250);
    setTitle(translateToQString("PROOFER NAME"));
}

ProoferLastRecalibrateColumnDelegate::ProoferLastRecalibrateColumnDelegate()
{
    setWidth(250);
    setTitle(translateToQString("LAST RECALIBRATED ON"));
}

QVariant ProoferLastRecalibrateColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto proofer = prooferFromIndex(index);
    // Only the display role has data here; the others get an invalid variant, which leaves the
    // view at its defaults.
    if (proofer && role == Qt::DisplayRole)
        return prooferSetupText(*proofer);
    return {};
}

ProoferLastSetupStatusColumnDelegate::ProoferLastSetupStatusColumnDelegate()
{
    setWidth(50);
    setTitle(translateToQString("STATUS"));
    setResizeMode(2);
    setAlignment(Qt::AlignCenter);
}

QAbstractItemDelegate* ProoferLastSetupStatusColumnDelegate::createItemDelegate(QWidget* view)
{
    // The view arrives as a plain widget; the cast gives null when it is not an item view.
    return new ProoferSetupStatusItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

// Each pair of tests settles one rank, left row first, and lets through only pairs in which both
// rows passed it. Dates are therefore compared only between two readable, set-up rows that are
// both within limits. For example, a left row dated the 5th against a right row dated the 2nd of
// the same month gives 1, the later one first.
int ProoferLastSetupStatusColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const auto a = prooferFromIndex(left), b = prooferFromIndex(right);
    if (!a)
        return 1;
    if (!b)
        return 0;
    const SetupInfo x = setupInfo(*a), y = setupInfo(*b);
    if (!x.read)
        return 1;
    if (!y.read)
        return 0;
    if (x.kind == ProoferModel::None)
        return 1;
    if (y.kind == ProoferModel::None)
        return 0;
    if (!x.within)
        return 1;
    if (!y.within)
        return 0;
    return x.date < y.date ? 0 : 1;
}

ProoferInkSetColumnDelegate::ProoferInkSetColumnDelegate()
{
    setWidth(200);
    setTitle(translateToQString("INK SET"));
}

QVariant ProoferInkSetColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto proofer = prooferFromIndex(index);
    if (!proofer)
        return {};
    const int inkSet = proofer->inkSetNumber();
    if (role == Qt::DisplayRole)
        return qStringFromUtf8(inkSetName(inkSet, 1));
    // Only the colour depends on -1; the text for it still comes from inkSetName like that of any
    // other number.
    if (role == Qt::ForegroundRole && inkSet == -1)
        return QBrush(Qt::gray);
    return {};
}

ProoferOutputProfileColumnDelegate::ProoferOutputProfileColumnDelegate()
{
    setWidth(300);
    setTitle(translateToQString("OUTPUT PROFILE NAME"));
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant ProoferOutputProfileColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto proofer = prooferFromIndex(index);
    if (!proofer)
        return {};
    // Must start as false, because outputProfileProblem only ever sets it to true.
    bool missing = false;
    const QString problem = outputProfileProblem(index, &missing);
    switch (role) {
    case Qt::DisplayRole:
        // The name held by the profile itself wins; the name stored with the proofer is shown only
        // when no such profile is found.
        if (const ProfileModelPtr profile = proofer->outputProfile())
            return qStringFromUtf8(profile->name());
        return proofer->outputProfileName().empty() ? translateToQString("<NONE>")
                                                    : qStringFromUtf8(proofer->outputProfileName());
    case Qt::ForegroundRole:
        // Gray marks a proofer with no profile name or with a name that leads to no profile. A
        // profile that exists but has a QLF problem keeps the normal colour and gets just the
        // warning icon and tool tip.
        if (proofer->outputProfileName().empty() || (!problem.isEmpty() && missing))
            return QBrush(Qt::gray);
        return {};
    case Qt::DecorationRole:
    case Qt::ToolTipRole: return problemData(problem, role);
    default: return {};
    }
}

ProoferUnfinishedTasksColumnDelegate::ProoferUnfinishedTasksColumnDelegate()
{
    setWidth(24);
    setResizeMode(2);
    setHeaderPixmap(QPixmap(QStringLiteral(":/HeaderUnfinishedTaskIcon.png")), 7, false);
}

QVariant ProoferUnfinishedTasksColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    // Other roles leave before the record lookup, which would otherwise run for every role the
    // view asks about.
    if (!index.isValid() || (role != Qt::DecorationRole && role != Qt::ToolTipRole))
        return {};
    const auto record = unfinishedRefineInksRecord(prooferFromIndex(index));
    // A row without a proofer yields no record and so gets the empty icon too.
    if (role == Qt::DecorationRole)
        return record ? QVariant(unfinishedTaskBadge(*record)) : emptyIcon();
    return record ? translateToQString("UNFINISHED REFINE INKS TASK.") : QString();
}

int ProoferUnfinishedTasksColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    // Gives 1 only when the left row has no unfinished task and the right one has; two rows alike
    // give 0 in either order. The right row is looked up only if the left has no task.
    return !unfinishedRefineInksRecord(prooferFromIndex(left)) && unfinishedRefineInksRecord(prooferFromIndex(right))
               ? 1
               : 0;
}

ProoferQlfFileNameColumnDelegate::ProoferQlfFileNameColumnDelegate()
{
    setWidth(120);
    setTitle(translateToQString("QLF FILENAME"));
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant ProoferQlfFileNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto proofer = prooferFromIndex(index);
    // Rows without a proofer, and roles not handled below, fall back to the base class here,
    // whereas the other columns return an invalid variant.
    if (!proofer)
        return ColumnDelegate::defaultData(index, role);
    const std::string qlf = proofer->qlfFileName();
    // The problem arises from the same empty file name as "<NONE>" and the gray brush, so the
    // text, colour and warning appear together.
    const QString problem = qlfFileProblem(index);
    switch (role) {
    case Qt::DisplayRole: return qlf.empty() ? translateToQString("<NONE>") : qStringFromUtf8(qlf);
    case Qt::ForegroundRole: return QBrush(qlf.empty() ? Qt::gray : Qt::black);
    case Qt::DecorationRole:
    case Qt::ToolTipRole: return problemData(problem, role);
    default: return ColumnDelegate::defaultData(index, role);
    }
}
