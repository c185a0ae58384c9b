/*
 * Turns the rows of the ink channel, section and data set lists into cell text, icons, tooltips
 * and check boxes. The row items hold shared pointers to the domain objects, and the columns read
 * those objects when the view asks, so a changed state shows at the next repaint; the section
 * swatch is the exception, as it is drawn once and kept. Each defaultData first recovers its typed
 * row through rowOf and answers with an empty QVariant when the row is of another type or the role
 * is not one it handles. The used column has no defaultData here: its tick comes from an item
 * delegate.
 */
#include "Octavane/Views/OctavaneListColumns.h"

#include "IncompleteWork/IncompleteWorkRecord.h"
#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "View/TranslatedTexts.h"
#include "View/UnfinishedTaskIconWidget.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ListQtModel.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

// Plain ints, like the role argument of defaultData, so they stand in the same comparisons and
// switches as RightPixmapRole.
constexpr int DisplayRole = Qt::DisplayRole;
constexpr int DecorationRole = Qt::DecorationRole;
constexpr int ToolTipRole = Qt::ToolTipRole;
constexpr int AlignmentRole = Qt::TextAlignmentRole;
constexpr int CheckStateRole = Qt::CheckStateRole;
// Right and vertically centred; centred both ways.
constexpr int RightCentred = Qt::AlignRight | Qt::AlignVCenter;
constexpr int Centred = Qt::AlignHCenter | Qt::AlignVCenter;

// Room for four swatch cells: they start 12 pixels apart and are 13 wide, so the last one ends at
// 3 * 12 + 13 = 49.
constexpr int SwatchWidth = 49;
constexpr int SwatchHeight = 16;

bool validIndex(const QModelIndex& index)
{
    return index.isValid() && index.row() >= 0 && index.column() >= 0 && index.model();
}

// Null for an invalid index, and also for a row whose item is of another type, since the dynamic
// cast fails there. Callers must test the result before use.
template <class Item>
boost::shared_ptr<Item> rowOf(const QModelIndex& index)
{
    if (!validIndex(index))
        return {};
    return boost::dynamic_pointer_cast<Item>(itemModelFromIndex(index));
}

// Has the size of the row swatches. It is built on the first call and not during static
// initialisation, because a QPixmap needs an existing QGuiApplication; later calls share the same
// pixels.
QPixmap transparentSectionHeader()
{
    static const QPixmap pixmap = [] {
        QPixmap p(SwatchWidth, SwatchHeight);
        p.fill(QColor(0, 0, 0, 0));
        return p;
    }();
    return pixmap;
}

// Picks the icon from the row item and not from the column's data, which is why the used column
// gets by without a defaultData.
class SectionDataUsedItemDelegate : public AlignedIconItemDelegate
{
public:
    explicit SectionDataUsedItemDelegate(QAbstractItemView* owner) : AlignedIconItemDelegate(owner, 1) {}

protected:
    QPixmap pixmap(const QModelIndex& index) const override
    {
        const auto row = rowOf<SectionDataItem>(index);
        // A processed row gets no tick even when its data set is marked as used.
        if (row && row->rowKind == SectionDataItem::MeasuredRow && row->dataSet && row->dataSet->used)
            return QPixmap(":/TickIcon.png");
        return QPixmap();
    }
};

} // namespace

std::string defaultPressCurveName(const boost::shared_ptr<InkModel>&) { return "E50"; }

// A null record is treated like one that cannot be resumed.
QPixmap unfinishedWorkBadgePixmap(const boost::shared_ptr<IncompleteWorkRecord>& record)
{
    const QColor orange(255, 150, 50);
    return makeNumberBadge(1, ItemPaintState(), orange, orange, true, record && record->isResumable() ? 0 : 1);
}

// Inside the initialisers the bare name desiredCurve means the parameter, not the member. A curve
// passed in is shared with the caller, so an edit made through either side shows in both; the
// fallback is a new object of this item's own.
OctavaneInkChannelItem::OctavaneInkChannelItem(const boost::shared_ptr<InkModel>& ink, TCMS::InkSetInk channel,
                                               const OctavaneDesiredCurvePtr& desiredCurve)
    : ColorObjectItem(ink),
      desiredCurve(desiredCurve ? desiredCurve
                                : boost::shared_ptr<OctavaneDesiredCurve>(new OctavaneDesiredCurve(
                                    desiredCurveTypeForInk(ink), boost::shared_ptr<CurveModel>(), std::string()))),
      channel(channel)
{}

OctavaneInkChannelItem::~OctavaneInkChannelItem() = default;

ProfileSectionItem::ProfileSectionItem(const boost::shared_ptr<OvnSectionStruct>& section) : m_section(section) {}

ProfileSectionItem::~ProfileSectionItem() = default;

// Paints on the first call and keeps the result in the mutable m_swatch, so the ink lookups run
// once per item and not at every repaint. The price is that a later change to the section's
// channels or to an ink's colour does not reach a swatch already drawn.
QPixmap ProfileSectionItem::swatchPixmap() const
{
    // Without a section the member is still null, so a null pixmap goes out and nothing is cached.
    if (!m_swatch.isNull() || !m_section)
        return m_swatch;
    QPixmap pixmap(SwatchWidth, SwatchHeight);
    // A fresh pixmap has undefined contents. Clearing it leaves the part right of the last cell
    // see-through: two channels fill 25 columns and leave 24 empty.
    pixmap.fill(QColor(0, 0, 0, 0));
    QPainter painter(&pixmap);
    for (std::size_t i = 0; i < m_section->channels.size(); ++i) {
        const TCMS::InkSetInk channel = m_section->channels[i];
        const InkModelPtr ink = findInk(octavaneInkBook(channel), octavaneInkName(channel));
        // Neighbouring cells overlap by one column and so share a border: cell 0 covers columns 0
        // to 12, cell 1 covers 12 to 24 with its colour in 13 to 23. A fifth cell would start at
        // 48 and show a single white column.
        const int left = 12 * static_cast<int>(i);
        // Corners included: 13 by 16 white, 11 by 14 of colour inside.
        painter.fillRect(QRect(QPoint(left, 0), QPoint(left + 12, 15)), Qt::white);
        // An ink missing from the database keeps its cell white.
        if (ink) {
            // The components are taken as fractions of 1 and truncated: 0.5 * 255 = 127.5 becomes
            // 127.
            const auto rgb = ink->rgb();
            painter.fillRect(QRect(QPoint(left + 1, 1), QPoint(left + 11, 14)),
                             QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), 255));
        }
    }
    // The painter has to let go of the pixmap before it is copied into the cache.
    painter.end();
    m_swatch = pixmap;
    return m_swatch;
}

// The data set may be null: the columns test it before reading, and a processed row needs none to
// show its text and icon.
SectionDataItem::SectionDataItem(const boost::shared_ptr<OvnDatasetStruct>& dataSet, int rowKind)
    : dataSet(dataSet), rowKind(rowKind)
{}

SectionDataItem::~SectionDataItem() = default;

OctavaneDesiredCurveColumnDelegate::OctavaneDesiredCurveColumnDelegate()
{
    setTitle(translateToQString("DESIRED CURVE"));
    setWidth(200);
}

QVariant OctavaneDesiredCurveColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<OctavaneInkChannelItem>(index);
    if (!row || !row->desiredCurve || role != DisplayRole)
        return QVariant();
    const OctavaneDesiredCurve& curve = *row->desiredCurve;
    switch (curve.type) {
    // A G7 row without a curve model still shows the plain name, so the cell does not look unset.
    case DesiredCurveG7: return curve.curve ? QString::fromUtf8(curve.curve->curveName()) : QString("G7");
    // The text for this type comes from the stored name and not from the curve model, so an empty
    // name is reported in the cell itself.
    case DesiredCurveExisting:
        return curve.name.empty() ? translateToQString("ERROR: CURVE NAME NOT SET") : QString::fromUtf8(curve.name);
    case DesiredCurveLinearDeP: return translateToQString("LINEAR (DE-P)");
    case DesiredCurveNone: return translateToQString("NONE");
    default: return QVariant();
    }
}

OctavanePressCurveColumnDelegate::OctavanePressCurveColumnDelegate()
{
    setTitle(translateToQString("PRESS CURVE"));
    setWidth(120);
}

// The synchronized flag starts out false, so a new row carries the warning icon and its tooltip
// until the flag is set.
QVariant OctavanePressCurveColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<OctavaneInkChannelItem>(index);
    if (!row)
        return QVariant();
    if (role == DisplayRole)
        return QString::fromUtf8(row->pressCurveText);
    if (role == DecorationRole)
        return row->synchronized ? QVariant() : QVariant(QPixmap(":/WarningIcon.png"));
    if (role == ToolTipRole)
        return row->synchronized ? QString() : translateToQString("THIS CHANNEL WAS NOT SYNCHRONIZED");
    return QVariant();
}

SectionNameColumnDelegate::SectionNameColumnDelegate()
{
    setTitle(translateToQString("SECTION"));
    setWidth(140);
    setHeaderPixmap(transparentSectionHeader(), 4, false);
}

// The cast yields null for a widget that is not an item view.
QAbstractItemDelegate* SectionNameColumnDelegate::createItemDelegate(QWidget* view)
{
    return new DoubleIconItemDelegate(qobject_cast<QAbstractItemView*>(view), this);
}

QVariant SectionNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<ProfileSectionItem>(index);
    if (!row)
        return QVariant();
    if (role == DisplayRole)
        return QString::fromUtf8(sectionKindName(row->section()));
    if (role == DecorationRole)
        return row->swatchPixmap();
    return QVariant();
}

SectionStatusColumnDelegate::SectionStatusColumnDelegate()
{
    setTitle(translateToQString("STATUS"));
    setWidth(120);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

// Processed wins over unfinished: a record left on a processed section changes neither icon nor
// tooltip. The text follows the state alone, so a section with unfinished work may still read
// READY TO PROCESS, while icon and tooltip tell of the work.
QVariant SectionStatusColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<ProfileSectionItem>(index);
    if (!row || !row->section())
        return QVariant();
    const OvnSectionStruct& section = *row->section();
    const bool processed = section.state == Processed;
    const bool unfinished = !processed && section.unfinishedRecord();
    if (role == DisplayRole) {
        switch (section.state) {
        case NoData: return translateToQString("NO DATA");
        case WaitingForCmyk:
            return translateToQString("TO ALLOW SYNCHRONIZATION THE CMYK SECTION MUST BE PROCESSED FIRST");
        case ReadyToProcess: return translateToQString("READY TO PROCESS");
        case Processed: return translateToQString("PROCESSED");
        default: return QVariant();
        }
    }
    if (role == DecorationRole) {
        if (processed)
            return QPixmap(":/status-ok-16h.png");
        // A record that is not an IncompleteWorkRecord fails the cast and falls through to the
        // general task icon below.
        if (unfinished)
            if (const auto record = boost::dynamic_pointer_cast<IncompleteWorkRecord>(section.unfinishedRecord()))
                return unfinishedWorkBadgePixmap(record);
        return unfinished ? UnfinishedTaskIconWidget::statePixmap(UnfinishedTaskIconWidget::TaskIcon)
                          : emptyIconPixmap();
    }
    // The button's caption is translated on its own and put in for %1, so it must stay the same
    // text key as the button uses. Without unfinished work the string stays empty and Qt shows no
    // tooltip.
    if (role == ToolTipRole) {
        QString tip;
        if (unfinished)
            tip += translateToQString(
                       "THERE IS UNFINISHED WORK FOR THIS SECTION. TO RESUME THE UNFINISHED WORK, CLICK THE '%1' "
                       "BUTTON.")
                       .arg(translateToQString("PROCESS SECTION..."), 0, QChar(' '));
        return tip;
    }
    return QVariant();
}

SectionMeasurementsColumnDelegate::SectionMeasurementsColumnDelegate()
{
    setTitle(translateToQString("MEASUREMENTS"));
    setWidth(120);
    setAlignment(2);
}

QAbstractItemDelegate* SectionMeasurementsColumnDelegate::createItemDelegate(QWidget* view)
{
    return new DoubleIconItemDelegate(qobject_cast<QAbstractItemView*>(view), this);
}

QVariant SectionMeasurementsColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<ProfileSectionItem>(index);
    if (!row || !row->section())
        return QVariant();
    const OvnSectionPtr section = row->section();
    switch (role) {
    case DisplayRole: {
        // Counted anew at each request from what the owner lists for this section; a section
        // without an owner shows 0.
        const std::size_t count = section->owner ? section->owner->dataSets(section).size() : 0;
        return QString::number(count);
    }
    case AlignmentRole: return RightCentred;
    // Icon and tooltip both depend on warningText, so they appear and vanish together.
    case RightPixmapRole: return section->warningText.empty() ? emptyNarrowIconPixmap() : QPixmap(":/WarningIcon.png");
    case ToolTipRole:
        return section->warningText.empty() ? QVariant() : QVariant(QString::fromUtf8(section->warningText));
    default: return QVariant();
    }
}

SectionDataUsedColumnDelegate::SectionDataUsedColumnDelegate()
{
    setTitle(translateToQString("USED"));
    setWidth(60);
    setAlignment(4);
}

QAbstractItemDelegate* SectionDataUsedColumnDelegate::createItemDelegate(QWidget* view)
{
    return new SectionDataUsedItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

SectionDataNameColumnDelegate::SectionDataNameColumnDelegate()
{
    setTitle(translateToQString("MEASUREMENTS"));
    setWidth(200);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

// Text and icon depend on the row kind. A measured row without a data set has no text and the
// blank icon; a kind that is neither measured nor processed has neither text nor icon.
QVariant SectionDataNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<SectionDataItem>(index);
    if (!row)
        return QVariant();
    const bool measured = row->rowKind == SectionDataItem::MeasuredRow;
    const bool processed = row->rowKind == SectionDataItem::ProcessedRow;
    switch (role) {
    case DisplayRole:
        if (measured && row->dataSet)
            return QString::fromUtf8(row->dataSet->displayName);
        return processed ? QVariant(translateToQString("PROCESSED MEASUREMENTS")) : QVariant();
    case DecorationRole:
        if (measured)
            return row->dataSet && !row->dataSet->warningText.empty() ? QPixmap(":/WarningIcon.png")
                                                                      : emptyIconPixmap();
        return processed ? QVariant(QPixmap(":/ReadyIcon-green.png")) : QVariant();
    // Goes by the data set alone, whatever the row kind, so a processed row that carries a data
    // set with a warning shows that warning too.
    case ToolTipRole:
        if (row->dataSet && !row->dataSet->warningText.empty())
            return QString::fromUtf8(row->dataSet->warningText);
        return QVariant();
    default: return QVariant();
    }
}

SectionDataPathColumnDelegate::SectionDataPathColumnDelegate()
{
    setTitle(translateToQString("PATH"));
    setWidth(200);
}

QVariant SectionDataPathColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<SectionDataItem>(index);
    if (!row || !row->dataSet || role != DisplayRole)
        return QVariant();
    return QString::fromUtf8(row->dataSet->originalFolderPath);
}

SectionDataPatchesColumnDelegate::SectionDataPatchesColumnDelegate()
{
    setTitle(translateToQString("PATCHES"));
    setWidth(100);
    setAlignment(2);
}

QVariant SectionDataPatchesColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<SectionDataItem>(index);
    if (!row || !row->dataSet)
        return QVariant();
    // A negative count is shown as an error word; 0 is shown as a number.
    if (role == DisplayRole)
        return row->dataSet->sampleCount < 0 ? QVariant(translateToQString("ERROR"))
                                             : QVariant(row->dataSet->sampleCount);
    if (role == AlignmentRole)
        return RightCentred;
    return QVariant();
}

SectionDataDefinitionColumnDelegate::SectionDataDefinitionColumnDelegate()
{
    setTitle(translateToQString("TYPE"));
    setWidth(80);
}

QVariant SectionDataDefinitionColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<SectionDataItem>(index);
    if (!row || !row->dataSet || role != DisplayRole)
        return QVariant();
    // The label rests on this one flag, so a data set without wavelengths reads LAB whatever else
    // it holds.
    return row->dataSet->hasWavelengths ? translateToQString("SPECTRAL") : translateToQString("LAB");
}

SectionDatCheckboxColumnDelegate::SectionDatCheckboxColumnDelegate()
{
    setTitle(translateToQString("USE"));
    setWidth(55);
    setResizeMode(2);
    setUserCheckable(true);
}

// DisplayRole gets no value, so the cell holds just the box. For a row without a data set there is
// no check state either, and Qt's standard delegate then draws no box.
QVariant SectionDatCheckboxColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto row = rowOf<SectionDataItem>(index);
    if (!row || !row->dataSet)
        return QVariant();
    // Converted to int, the form in which Qt's views read a check state.
    if (role == CheckStateRole)
        return int(row->dataSet->used ? Qt::Checked : Qt::Unchecked);
    if (role == AlignmentRole)
        return Centred;
    return QVariant();
}

// A missing row or data set counts as unused. The result is 1 just for an unused left against a
// used right; the other three combinations give 0.
int SectionDatCheckboxColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const auto a = rowOf<SectionDataItem>(left);
    const auto b = rowOf<SectionDataItem>(right);
    const bool aUsed = a && a->dataSet && a->dataSet->used;
    const bool bUsed = b && b->dataSet && b->dataSet->used;
    return !aUsed && bUsed ? 1 : 0;
}
