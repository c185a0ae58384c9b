// The proofer list's columns.
#include "WizardParts/ProoferColumns.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LocalDateTime.h"
#include "Models/ProoferModel.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "View/ViewHelpers.h"

#include <QApplication>
#include <QPixmap>
#include <QStyle>

namespace {

QString dateText(const LocalDateTime& d)
{
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'))
        .arg(d.hour, 2, 10, QLatin1Char('0'))
        .arg(d.minute, 2, 10, QLatin1Char('0'));
}

} // namespace

boost::shared_ptr<ColorObjectModel> colorObjectModelFromIndex(const QModelIndex& index)
{
    return colorObjectFromIndex(index);
}

QVariant ProoferColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto proofer = boost::dynamic_pointer_cast<ProoferModel>(colorObjectModelFromIndex(index));
    return proofer ? prooferData(*proofer, role) : QVariant();
}

ProoferUnfinishedTasksColumnDelegate::ProoferUnfinishedTasksColumnDelegate()
{
    setWidth(24);
    setResizeMode(2);
    setHeaderPixmap(QPixmap(QStringLiteral(":/HeaderUnfinishedTaskIcon.png")), 0, false);
}

QVariant ProoferUnfinishedTasksColumnDelegate::prooferData(const ProoferModel&, int) const
{
    // Unfinished refine-inks tasks are recorded by the refine-inks wizard,
    // which marks them; the shared list has nothing to show without it.
    return {};
}

ProoferNameColumnDelegate::ProoferNameColumnDelegate()
{
    setWidth(250);
    setTitle(translateToQString("PROOFER NAME"));
}

QVariant ProoferNameColumnDelegate::prooferData(const ProoferModel& proofer, int role) const
{
    return role == Qt::DisplayRole ? QVariant(qStringFromUtf8(proofer.prooferName())) : QVariant();
}

ProoferInkSetColumnDelegate::ProoferInkSetColumnDelegate()
{
    setWidth(120);
    setTitle(translateToQString("INK SET"));
}

QVariant ProoferInkSetColumnDelegate::prooferData(const ProoferModel& proofer, int role) const
{
    return role == Qt::DisplayRole ? QVariant(qStringFromUtf8(inkSetName(proofer.inkSetNumber(), 0))) : QVariant();
}

ProoferOutputProfileColumnDelegate::ProoferOutputProfileColumnDelegate()
{
    setWidth(200);
    setTitle(translateToQString("OUTPUT PROFILE NAME"));
}

QVariant ProoferOutputProfileColumnDelegate::prooferData(const ProoferModel& proofer, int role) const
{
    if (role == Qt::DisplayRole)
        return qStringFromUtf8(proofer.outputProfileName());
    // A profile the proofer names but that is missing, or no profile at all.
    if (role == Qt::DecorationRole && !proofer.isReadyForPrinting())
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    return {};
}

ProoferLastRecalibrateColumnDelegate::ProoferLastRecalibrateColumnDelegate()
{
    setWidth(150);
    setTitle(translateToQString("LAST RECALIBRATED ON"));
}

QVariant ProoferLastRecalibrateColumnDelegate::prooferData(const ProoferModel& proofer, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    LocalDateTime date;
    int kind = 0;
    bool within = false;
    if (!proofer.lastSetupItem(date, kind, within, {}, {ProoferModel::Recalibration}))
        return QString();
    return dateText(date);
}

ProoferLastSetupStatusColumnDelegate::ProoferLastSetupStatusColumnDelegate()
{
    setWidth(150);
    setTitle(translateToQString("STATUS"));
}

QVariant ProoferLastSetupStatusColumnDelegate::prooferData(const ProoferModel& proofer, int role) const
{
    LocalDateTime date;
    int kind = 0;
    bool within = false;
    const bool any = proofer.lastSetupItem(date, kind, within);
    if (role == Qt::DisplayRole)
        return !any ? QString() : within ? translateToQString("OK") : translateToQString("OUT OF TOLERANCE");
    if (role == Qt::DecorationRole && any)
        return QApplication::style()->standardIcon(within ? QStyle::SP_DialogApplyButton
                                                          : QStyle::SP_MessageBoxWarning);
    return {};
}
