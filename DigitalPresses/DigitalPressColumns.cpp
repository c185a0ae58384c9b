// The configuration columns of the digital-press lists.
#include "DigitalPresses/DigitalPressColumns.h"

#include "DigitalPresses/PressVerbs.h"
#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/UnfinishedTaskIcon.h"
#include "Controller/ExplorerListViews.h"

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectListColumns.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ListQtModel.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QPainter>
#include <QPixmap>

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>

namespace {

// Draws the profile status of the row's configuration; header rows get none.
class SubstrateIconItemDelegate : public AlignedIconItemDelegate
{
public:
    explicit SubstrateIconItemDelegate(QAbstractItemView* view) : AlignedIconItemDelegate(view, 1) {}

protected:
    // Uses the same function that is offered to other callers, so the choice of picture per status
    // is made in one place.
    QPixmap pixmap(const QModelIndex& index) const override { return configurationStatusPixmap(index); }
};

// Draws the task icon of the row's configuration; a full turn of the busy
// arc takes 50 ticks of 100 ms.
class DigitalPressUnfinishedTasksItemDelegate : public ColumnItemDelegate
{
public:
    explicit DigitalPressUnfinishedTasksItemDelegate(QAbstractItemView* view) : ColumnItemDelegate(view)
    {
        // Asks for a repaint tick every 100 ms; without it the busy arc would stand still, since
        // m_step changes only in onRepaintTick.
        setRepaintTimer(true, 100);
    }

protected:
    // Runs from 0 to 49 and then starts again at 0. The step belongs to the delegate, not to a
    // row, so the busy icons of one list turn in step.
    void onRepaintTick() override { m_step = (m_step + 1) % 50; }
    void paintMiddle(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex& index,
                     const QRect& rect) const override
    {
        // Centres the icon in the cell: with a cell 24 wide and an icon 16 wide, for example, it
        // starts 24 / 2 - 16 / 2 = 4 to the right of the cell's edge. When the cell is no larger
        // than the icon, the icon starts at the edge, as centring would push it out over the
        // neighbouring cell.
        const QSize icon = UnfinishedTaskIconWidget::iconSize();
        const int left =
            rect.width() > icon.width() ? int(rect.left() + rect.width() / 2.0 - icon.width() / 2.0) : rect.left();
        const int top =
            rect.height() > icon.height() ? int(rect.top() + rect.height() / 2.0 - icon.height() / 2.0) : rect.top();
        // Only rows that are configurations themselves get an icon. A press row is left blank
        // here, although configurationOfIndex would find its current configuration.
        const auto object = colorObjectFromIndex(index);
        if (!object || !object->isDigitalPressCalibration())
            return;
        const int state = unfinishedTaskIconState(boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object));
        // The step becomes a percentage of a full turn: step 25 gives 50 and step 49 gives 98.
        // Dividing by 50.0 matters, because an integer division would give 0 at every step.
        UnfinishedTaskIconWidget::paintState(painter, QRect(QPoint(left, top), icon), state, m_step / 50.0 * 100.0);
    }

private:
    int m_step = 0;
};

// Reads the model's string as UTF-8 and wraps it for the view.
QVariant text(const std::string& value) { return QString::fromStdString(value); }

} // namespace

boost::shared_ptr<DigitalPressCalibrationModel> configurationOfIndex(const QModelIndex& index)
{
    // An invalid index gives null before any object is looked up, so the functions built on this
    // one need only test the result.
    return index.isValid() ? configurationOfColorObject(colorObjectFromIndex(index)) : nullptr;
}

boost::shared_ptr<ProfileModel> profileOfIndex(const QModelIndex& index)
{
    // Null has two meanings here: the row has no configuration, or its configuration has no
    // profile. Callers that must tell them apart have to ask configurationOfIndex.
    const auto configuration = configurationOfIndex(index);
    return configuration ? configuration->profile() : boost::shared_ptr<ProfileModel>();
}

boost::shared_ptr<RefineSpotColorsRecord> refineTaskRecordOfIndex(const QModelIndex& index)
{
    const auto configuration = configurationOfIndex(index);
    IncompleteWorkModel* store = incompleteWorkModel();
    // The store may be absent; that looks the same to callers as a configuration without such a
    // task.
    return configuration && store ? store->findRefineSpotColorsRecord(configuration)
                                  : boost::shared_ptr<RefineSpotColorsRecord>();
}

// Defined here so that the header needs only a forward declaration and does not pull in the
// signals library. The scoped connection disconnects when it is destroyed.
struct DigitalPressPrintDimensionsColumnDelegate::UnitsConnection
{
    boost::signals2::scoped_connection connection;
};

DigitalPressPrintDimensionsColumnDelegate::DigitalPressPrintDimensionsColumnDelegate()
    : m_unitsChanged(std::make_unique<UnitsConnection>())
{
    setTitle(translateToQString("PRINT DIMENSIONS"));
    setWidth(120);
    // The lambda holds a bare this pointer. That works because the delegate owns the connection:
    // destroying the delegate ends the connection, so a later change of units cannot call into a
    // dead object. Notifying the models makes the lists ask for the text again, and defaultData
    // then formats it anew.
    m_unitsChanged->connection = GeneralPreferences::unitsChanged().connect([this] { notifyModels(); });
}

// Has to be defined in this file, where UnitsConnection is a complete type; the unique_ptr could
// not delete it from the header.
DigitalPressPrintDimensionsColumnDelegate::~DigitalPressPrintDimensionsColumnDelegate() = default;

QVariant DigitalPressPrintDimensionsColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto configuration = configurationOfIndex(index);
    // This column answers only the display text of a row that has a configuration. Other roles and
    // other rows are left to the base class.
    if (role != Qt::DisplayRole || !configuration)
        return ColumnDelegate::defaultData(index, role);
    return formatPrintDimensions(configuration->printDimensions());
}

DigitalPressInkTypeColumnDelegate::DigitalPressInkTypeColumnDelegate()
{
    setTitle(translateToQString("INK TYPE"));
    setWidth(120);
}

QVariant DigitalPressInkTypeColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto configuration = configurationOfIndex(index);
    if (role != Qt::DisplayRole || !configuration)
        return QVariant();
    return text(configuration->inkTypeDisplayName());
}

DigitalPressInkLimitationColumnDelegate::DigitalPressInkLimitationColumnDelegate()
{
    setTitle(translateToQString("INK LIMITATION SET"));
    setWidth(150);
}

QVariant DigitalPressInkLimitationColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto configuration = configurationOfIndex(index);
    // Two roles are handled for a configuration: the text and its colour. They must follow the
    // same conditions, so that the placeholders and only they are grey.
    if (!configuration || (role != Qt::DisplayRole && role != Qt::ForegroundRole))
        return ColumnDelegate::defaultData(index, role);
    const auto press = configuration->press();
    // A configuration whose press is missing is treated like one whose press does not support ink
    // limitation.
    const bool applicable = press && press->supportsInkLimitation();
    const std::string name = configuration->inkLimitationName();
    // Grey marks both placeholders. A press with support and a set name keeps the normal colour;
    // with support but no name, the grey text is <NONE>.
    if (role == Qt::ForegroundRole)
        return applicable && !name.empty() ? ColumnDelegate::defaultData(index, role) : QVariant(QBrush(Qt::gray));
    // Tested before the name, so a name stored for a press without support is not shown.
    if (!applicable)
        return translateToQString("<NOT APPLICABLE>");
    return name.empty() ? translateToQString("<NONE>") : text(name);
}

DigitalPressProfileColumnDelegate::DigitalPressProfileColumnDelegate()
{
    setTitle(translateToQString("PROFILE NAME"));
    setWidth(200);
}

QVariant DigitalPressProfileColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    // An invalid index goes to the base class first; otherwise the null profile it yields would be
    // taken for a row to be marked <NONE>.
    if (!index.isValid())
        return ColumnDelegate::defaultData(index, role);
    const auto profile = profileOfIndex(index);
    // A valid row without a configuration shows <NONE> too, since profileOfIndex returns null for
    // it just as for a configuration without a profile.
    if (role == Qt::DisplayRole)
        return profile ? text(profile->name()) : QVariant(translateToQString("<NONE>"));
    // Greys the placeholder only; a real profile name falls through to the base class for its
    // colour.
    if (role == Qt::ForegroundRole && !profile)
        return QBrush(Qt::gray);
    return ColumnDelegate::defaultData(index, role);
}

DigitalPressInkSetColumnDelegate::DigitalPressInkSetColumnDelegate()
{
    setTitle(translateToQString("INK SET"));
    setWidth(120);
}

QVariant DigitalPressInkSetColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto configuration = configurationOfIndex(index);
    // A press row passes this test as well when it has a current configuration, and then shows
    // that configuration's ink set.
    if (role != Qt::DisplayRole || !configuration)
        return ColumnDelegate::defaultData(index, role);
    return text(configuration->inkSetName());
}

DigitalPressScreeningColumnDelegate::DigitalPressScreeningColumnDelegate()
{
    setTitle(translateToQString("SCREENING"));
    setWidth(120);
}

QVariant DigitalPressScreeningColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto configuration = configurationOfIndex(index);
    // As in the ink set column, a press row shows the screening of its current configuration.
    if (role != Qt::DisplayRole || !configuration)
        return ColumnDelegate::defaultData(index, role);
    return text(configuration->screeningDisplayName());
}

DigitalPressLastActionColumnDelegate::DigitalPressLastActionColumnDelegate()
{
    setTitle(translateToQString("LAST ACTION"));
    setWidth(100);
}

QVariant DigitalPressLastActionColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto configuration = configurationOfIndex(index);
    if (role != Qt::DisplayRole || !configuration)
        return ColumnDelegate::defaultData(index, role);
    const Keywords::DateTime date = configuration->lastHistoryDate();
    // A configuration without history has a null date and gets an empty cell instead of a
    // formatted null date.
    return date.isNull() ? QVariant() : QVariant(formatRecordDateTime(date, false, 0));
}

DigitalPressStatusColumnDelegate::DigitalPressStatusColumnDelegate()
{
    setWidth(50);
    setTitle(translateToQString("STATUS"));
    setResizeMode(2);
    setAlignment(0x84);
}

// Works as a "comes before" test: 1 when the left row belongs before the right one, 0 otherwise,
// including for equal rows. Statuses 0 and 2 give 1, while 2 and 0 or 1 and 1 give 0. There is no
// negative result for the opposite order.
int DigitalPressStatusColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const auto l = configurationOfIndex(left);
    const auto r = configurationOfIndex(right);
    // Missing configurations are settled first, since the status comparison below reads both
    // pointers. A row without one comes before a row with one, and two rows without one are equal.
    if (!l)
        return r ? 1 : 0;
    if (!r)
        return 0;
    return l->profileStatus() < r->profileStatus() ? 1 : 0;
}

QAbstractItemDelegate* DigitalPressStatusColumnDelegate::createItemDelegate(QWidget* view)
{
    // The cast gives null when the widget is not an item view, so callers must pass the list's
    // view.
    return new SubstrateIconItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

QPixmap configurationStatusPixmap(const QModelIndex& index)
{
    const auto configuration = configurationOfIndex(index);
    // Bit 4 of the group flags marks a header row. A model that has no data for this role yields
    // 0, so its rows count as ordinary ones.
    if (!configuration || (index.data(GroupFlagsRole).toInt() & 4))
        return QPixmap();
    // A status outside 0 to 2 gives a null pixmap. A new status value needs a case here, and its
    // number also decides its place in the column's sort order.
    switch (configuration->profileStatus()) {
    case 0: return QPixmap(QStringLiteral(":/status-ok-16h.png"));
    case 1: return QPixmap(QStringLiteral(":/status-new-16h.png"));
    case 2: return QPixmap(QStringLiteral(":/status-nok-16h.png"));
    default: return QPixmap();
    }
}

DigitalPressSubstrateColumnDelegate::DigitalPressSubstrateColumnDelegate()
{
    setWidth(250);
    setTitle(translateToQString("SUBSTRATE"));
    setHeaderPixmap(emptyIconPixmap(), 10, false);
    setDragEnabled(true);
}

QVariant DigitalPressSubstrateColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto configuration = configurationOfIndex(index);
    // Past this point the configuration is known to exist, but the row may still be a press that
    // stands for its current configuration; the text is the same for both.
    if (!configuration)
        return ColumnDelegate::defaultData(index, role);
    if (role == Qt::DisplayRole)
        return text(configuration->substrateDisplayName());
    if (role == Qt::DecorationRole) {
        const auto object = colorObjectFromIndex(index);
        // The flag is kept to rows that are configurations themselves. A press row resolves to its
        // current configuration and would otherwise be judged by that one.
        if (!object || !object->isDigitalPressCalibration())
            return ColumnDelegate::defaultData(index, role);
        // Configurations that are not current get the empty icon rather than no decoration, so
        // every configuration row supplies a picture.
        return configuration->isCurrent() ? QPixmap(QStringLiteral(":/SmallFlagIcon.png")) : emptyIconPixmap();
    }
    return ColumnDelegate::defaultData(index, role);
}

DigitalPressTypeColumnDelegate::DigitalPressTypeColumnDelegate()
{
    setTitle(translateToQString("TYPE"));
    setWidth(150);
}

QVariant DigitalPressTypeColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto object = colorObjectFromIndex(index);
    // Only press rows show a type. Unlike the other columns, this one reads the row's own object
    // and not its configuration, so configuration rows fall through to the base class.
    if (role == Qt::DisplayRole && object && object->isDigitalPress())
        if (const auto press = boost::dynamic_pointer_cast<DigitalPressModel>(object))
            return text(press->pressType());
    return ColumnDelegate::defaultData(index, role);
}

DigitalPressUnfinishedTasksColumnDelegate::DigitalPressUnfinishedTasksColumnDelegate()
{
    setWidth(24);
    setHeaderPixmap(QPixmap(QStringLiteral(":/HeaderUnfinishedTaskIcon.png")), 7, false);
    setResizeMode(2);
}

QAbstractItemDelegate* DigitalPressUnfinishedTasksColumnDelegate::createItemDelegate(QWidget* view)
{
    // The icon is drawn by this delegate and not supplied as data, which is why defaultData below
    // answers nothing but the tool tip.
    return new DigitalPressUnfinishedTasksItemDelegate(qobject_cast<QAbstractItemView*>(view));
}

QVariant DigitalPressUnfinishedTasksColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    // Returning an empty value for the other roles leaves no text or decoration from this column
    // in the cell where the icon is painted.
    if (!index.isValid() || role != Qt::ToolTipRole)
        return QVariant();
    const auto configuration = configurationOfIndex(index);
    // For a press row this describes the task of its current configuration. Without a
    // configuration the tool tip is an empty string.
    return configuration ? unfinishedTaskToolTip(configuration, true) : QString();
}

int DigitalPressUnfinishedTasksColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    // Gives 1 only when the left row has no refine-spot-colours record and the right row has one.
    // Two rows with a record, or two without, are equal. Other kinds of unfinished task play no
    // part in the order, even though they can show an icon. Each comparison looks in the store
    // again, so the order follows its present content.
    return !refineTaskRecordOfIndex(left) && refineTaskRecordOfIndex(right) ? 1 : 0;
}

// Like the creators below, makes a new delegate on each call and hands it out as the base type.
// Lists therefore do not share a column's title, width or other settings unless they share the
// pointer.
DigitalPressColumnPtr createDigitalPressPrintDimensionsColumnDelegate()
{
    return boost::make_shared<DigitalPressPrintDimensionsColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressInkTypeColumnDelegate()
{
    return boost::make_shared<DigitalPressInkTypeColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressInkLimitationColumnDelegate()
{
    return boost::make_shared<DigitalPressInkLimitationColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressProfileColumnDelegate()
{
    return boost::make_shared<DigitalPressProfileColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressInkSetColumnDelegate()
{
    return boost::make_shared<DigitalPressInkSetColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressScreeningColumnDelegate()
{
    return boost::make_shared<DigitalPressScreeningColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressLastActionColumnDelegate()
{
    return boost::make_shared<DigitalPressLastActionColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressStatusColumnDelegate()
{
    return boost::make_shared<DigitalPressStatusColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressSubstrateColumnDelegate()
{
    return boost::make_shared<DigitalPressSubstrateColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressTypeColumnDelegate()
{
    return boost::make_shared<DigitalPressTypeColumnDelegate>();
}
DigitalPressColumnPtr createDigitalPressUnfinishedTasksColumnDelegate()
{
    return boost::make_shared<DigitalPressUnfinishedTasksColumnDelegate>();
}

// Builds the columns by position, so the order of the calls is the order on screen. The substrate
// column is the caller's own object and is put in as given; no identifier is attached to it here,
// so the caller has to have done that.
std::vector<DigitalPressColumnPtr> configurationListColumns(const DigitalPressColumnPtr& substrate)
{
    // The identifiers are the keys under which widths are remembered. Changing the spelling of
    // one, even the space in "Print Dimensions", would lose the width stored for that column.
    std::vector<DigitalPressColumnPtr> columns = {
        createDigitalPressUnfinishedTasksColumnDelegate(),
        substrate,
        withIdentifier(createDigitalPressPrintDimensionsColumnDelegate(), "Print Dimensions"),
        withIdentifier(createDigitalPressInkSetColumnDelegate(), "InkSet"),
        withIdentifier(createDigitalPressInkTypeColumnDelegate(), "InkType"),
        withIdentifier(createDigitalPressScreeningColumnDelegate(), "Screening"),
    };
    // Decided once, when the list is built; a press that brings support later shows the column
    // only after the columns are made again. With it there are 11 columns and the profile is the
    // eighth; without it there are 10 and the profile is the seventh. Code should therefore not
    // rely on fixed column numbers from here on.
    if (anyPressSupportsInkLimitation())
        columns.push_back(withIdentifier(createDigitalPressInkLimitationColumnDelegate(), "InkLimitation"));
    columns.push_back(withIdentifier(createDigitalPressProfileColumnDelegate(), "Profile"));
    columns.push_back(withIdentifier(createDigitalPressStatusColumnDelegate(), "Status"));
    columns.push_back(withIdentifier(createDigitalPressLastActionColumnDelegate(), "LastAction"));
    columns.push_back(withIdentifier(createKeywordsColumnDelegate(), "Keywords"));
    return columns;
}
