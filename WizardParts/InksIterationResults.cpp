/*
 * Shows the outcome of one measured chart iteration and lets the user continue with another chart
 * or close the refinement cycle. On entry the page collects the chart's Lab samples, passes them
 * to the shared InksRefinement, fills the ink list from its entries and works out the average
 * delta E values. The list and the measurement view are two faces of the same refinement, and a
 * selected row or a hovered patch feeds the same details group. Leaving forwards either finalizes
 * the refinement and stores the refined values in the solid models, or raises the iteration
 * number; going back undoes the iteration. The last part writes the report and, if a setting asks
 * for them, the verification texts and charts.
 */
#include "WizardParts/InksIterationResults.h"

#include "WizardParts/ChartInstance.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/SignalForwarding.h"
#include "WizardParts/ChartGeometry.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/PrintDeviceInfo.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectSearchModel.h"
#include "View/PatchDetailsWidget.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WidgetHolder.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinementWizardModel.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

QString replaced(const char* key, const std::string& value)
{
    return translateReplacingToQString(key, {"%1", value}, std::string());
}

// Built on first use and then shared by the columns, which return it as the text colour of paused
// inks.
const QBrush& greyBrush()
{
    static const QBrush brush(Qt::gray, Qt::SolidPattern);
    return brush;
}

// Keeps the room of an icon free, so that a state text without a tick does not move to the left
// edge of its column.
QPixmap emptyIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Null when the index carries no refined-ink item, so the delegates test the result before they
// use it.
boost::shared_ptr<RefinedInkInfoItem> rowItem(const QModelIndex& index)
{
    return InksRefinementListWidget::itemOf(index);
}

// ---- columns of the refined-ink list ---------------------------------------

class RefinedInkColumn : public ColumnDelegate
{
public:
    RefinedInkColumn(const QString& title, int width, int alignment)
    {
        setTitle(title);
        setWidth(width);
        // Zero stands for no wish: the delegate's own alignment stays as it is instead of being
        // overwritten with an empty flag set.
        if (alignment)
            setAlignment(alignment);
    }
};

// Draws a picture of the row's item, centred in the cell.
class RowPixmapItemDelegate : public AlignedIconItemDelegate
{
public:
    using Painter = QPixmap (*)(const RefinedInkInfoItem&);
    // The painter is a plain function of the item, so a new picture column needs one function and
    // a small subclass that passes it here.
    RowPixmapItemDelegate(QAbstractItemView* owner, Painter painter)
        : AlignedIconItemDelegate(owner, 1), m_painter(painter)
    {}

protected:
    QPixmap pixmap(const QModelIndex& index) const override
    {
        const auto item = rowItem(index);
        return item ? m_painter(*item) : QPixmap();
    }

private:
    Painter m_painter;
};

// Target colour left, last measured colour right.
QPixmap twoColorPixmap(const RefinedInkInfoItem& item)
{
    // A new pixmap has undefined contents. No clearing is needed here because the two 16 pixel
    // halves together cover its full 32 pixels.
    QPixmap pixmap(32, 16);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 16, 16, refinementDisplayColor(item.entry().targetLab));
    painter.fillRect(16, 0, 16, 16, refinementDisplayColor(item.entry().lastLab));
    return pixmap;
}

class RefinedInkInfoColorPatchItemDelegate : public RowPixmapItemDelegate
{
public:
    explicit RefinedInkInfoColorPatchItemDelegate(QAbstractItemView* owner)
        : RowPixmapItemDelegate(owner, twoColorPixmap)
    {}
};

class RefinedInkInfoColorPatchColumnDelegate : public RefinedInkColumn
{
public:
    RefinedInkInfoColorPatchColumnDelegate() : RefinedInkColumn(QString(), 44, 0) {}
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override
    {
        return new RefinedInkInfoColorPatchItemDelegate(qobject_cast<QAbstractItemView*>(view));
    }
    // Empty for each role: what the cell shows comes from the item delegate's pixmap.
    QVariant defaultData(const QModelIndex&, int) const override { return QVariant(); }
};

class RefinedInkInfoInkNameColumnDelegate : public RefinedInkColumn
{
public:
    RefinedInkInfoInkNameColumnDelegate() : RefinedInkColumn(translateToQString("INK NAME"), 120, 0) {}
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = rowItem(index);
        if (!item)
            return QVariant();
        if (role == Qt::DisplayRole)
            return item->nameString();
        if (role == Qt::ToolTipRole)
            return item->toolTipText();
        if (role == Qt::ForegroundRole && item->isPaused())
            return greyBrush();
        return QVariant();
    }
};

class RefinedInkInfoInkBookNameColumnDelegate : public RefinedInkColumn
{
public:
    RefinedInkInfoInkBookNameColumnDelegate() : RefinedInkColumn(translateToQString("INKBOOK"), 120, 0) {}
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = rowItem(index);
        if (!item || role != Qt::DisplayRole || !item->entry().ink)
            return QVariant();
        return QString::fromUtf8(item->entry().ink->bookDisplayName().c_str());
    }
};

// Being out of gamut is not enough for the sign: the last measured colour must also miss the
// tolerance. With a tolerance of 2.0, an ink outside the gamut that measured 1.5 gets no sign,
// while one at 3.2 does. The test for an empty history must come first, as size() - 1 on an empty
// vector would wrap round to a huge index.
bool showsGamutWarning(const RefinedInkInfoItem& item)
{
    const InkRefinementEntry& e = item.entry();
    if (!e.outOfGamut || e.history.empty() || !e.owner)
        return false;
    return item.historyDeltaE(e.history.size() - 1) > e.owner->onTargetDeltaE();
}

QPixmap gamutWarningPixmap(const RefinedInkInfoItem& item)
{
    return showsGamutWarning(item) ? QPixmap(QStringLiteral(":/WarningIcon.png")) : QPixmap();
}

class RefinedInkInfoOutOfGamutWarningItemDelegate : public RowPixmapItemDelegate
{
public:
    explicit RefinedInkInfoOutOfGamutWarningItemDelegate(QAbstractItemView* owner)
        : RowPixmapItemDelegate(owner, gamutWarningPixmap)
    {}
};

class RefinedInkInfoOutOfGamutWarningColumnDelegate : public RefinedInkColumn
{
public:
    RefinedInkInfoOutOfGamutWarningColumnDelegate()
        : RefinedInkColumn(translateToQString("GAMUT"), 50, Qt::AlignHCenter)
    {}
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override
    {
        return new RefinedInkInfoOutOfGamutWarningItemDelegate(qobject_cast<QAbstractItemView*>(view));
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = rowItem(index);
        if (!item)
            return QVariant();
        // The tooltip follows the gamut flag alone, so it can appear on a row whose cell shows no
        // warning sign because the ink is within tolerance.
        if (role == Qt::ToolTipRole)
            return item->entry().outOfGamut ? translateToQString("THIS SPOT COLOR IS OUTSIDE THE PROFILE GAMUT.")
                                            : QString();
        if (role == Qt::ForegroundRole && item->isPaused())
            return greyBrush();
        return QVariant();
    }
    // Sorts inks inside the gamut before those outside in ascending order. The bools are turned
    // into ints so that the difference is -1, 0 or 1; a row without an item counts as equal to its
    // neighbour.
    int compare(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto a = rowItem(left), b = rowItem(right);
        if (!a || !b)
            return 0;
        return int(a->entry().outOfGamut) - int(b->entry().outOfGamut);
    }
};

class RefinedInkInfoDeltaEColumnDelegate : public RefinedInkColumn
{
public:
    // Iterations are counted from 0 in the code and from 1 on screen: iteration 0 gets the title
    // "DELTA E (1)".
    RefinedInkInfoDeltaEColumnDelegate(int iteration, bool numbered)
        : RefinedInkColumn(numbered ? replaced("DELTA E (%1)", std::to_string(iteration + 1))
                                    : translateToQString("DELTA E"),
                           50, Qt::AlignRight),
          m_iteration(std::size_t(iteration))
    {}
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = rowItem(index);
        if (!item)
            return QVariant();
        if (role == Qt::DisplayRole) {
            // An ink can have fewer measurements than the refinement has iterations. Its cell then
            // stays blank instead of showing the -1 that historyDeltaE gives for a missing one.
            if (m_iteration >= item->entry().history.size())
                return QString();
            return formatDouble(item->historyDeltaE(m_iteration), 2, 0);
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole && item->isPaused())
            return greyBrush();
        return QVariant();
    }
    // Compares the numbers and not the displayed texts, by which "10.00" would come before "9.00".
    // An ink without this iteration has -1 and so sorts ahead of the measured ones in ascending
    // order.
    int compare(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto a = rowItem(left), b = rowItem(right);
        if (!a || !b)
            return 0;
        const double x = a->historyDeltaE(m_iteration), y = b->historyDeltaE(m_iteration);
        return x < y ? -1 : (y < x ? 1 : 0);
    }

private:
    std::size_t m_iteration;
};

// Stands in for the iteration columns that setColumns leaves out in compact mode. Its data does
// not depend on the row, so it reads no item.
class EllipsisColumnDelegate : public RefinedInkColumn
{
public:
    EllipsisColumnDelegate() : RefinedInkColumn(QStringLiteral("..."), 30, Qt::AlignHCenter) {}
    QVariant defaultData(const QModelIndex&, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QStringLiteral("...");
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
};

class RefinedInkInfoStateColumnDelegate : public RefinedInkColumn
{
public:
    RefinedInkInfoStateColumnDelegate() : RefinedInkColumn(translateToQString("STATE"), 250, 0)
    {
        setHeaderPixmap(emptyIcon(), 8, false);
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        const auto item = rowItem(index);
        if (!item)
            return QVariant();
        // The text, the bold font and the tick depend on the item's own state, which
        // changeSelectedInks updates after a successful pause or resume; a repaint is then enough
        // to bring the row up to date.
        switch (role) {
        case Qt::DisplayRole: return QString::fromUtf8(inkRefinementStateText(item->state()).c_str());
        case Qt::FontRole:
            if (item->state() == OnTarget) {
                QFont font;
                font.setWeight(QFont::Bold);
                return font;
            }
            return QVariant();
        case Qt::DecorationRole:
            return item->state() == OnTarget ? QPixmap(QStringLiteral(":/status-ok-16h.png")) : emptyIcon();
        case Qt::ForegroundRole: return item->isPaused() ? QVariant(greyBrush()) : QVariant();
        default: return QVariant();
        }
    }
    // Orders by the numeric value of the states, so the sort order of this column follows the
    // order of the enum and not the translated texts.
    int compare(const QModelIndex& left, const QModelIndex& right) const override
    {
        const auto a = rowItem(left), b = rowItem(right);
        return a && b ? a->state() - b->state() : 0;
    }
};

QLabel* newLabel(const QString& text, QWidget* parent, const char* objectName = nullptr, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    if (objectName)
        label->setObjectName(QString::fromLatin1(objectName));
    // The default size has to be applied before the bold font is made, since that one starts as a
    // copy of the label's current font.
    applyDefaultFontSize(label);
    if (bold) {
        QFont font = label->font();
        font.setWeight(QFont::Bold);
        label->setFont(font);
    }
    return label;
}

// L, a, b, C and H (in degrees) of a Lab colour.
std::vector<double> labWithLch(const ColorValues& lab)
{
    std::vector<double> values(5, 0.0);
    // An incomplete Lab gives five zeros, so callers can pass data() on to a widget that reads
    // five values.
    if (lab.values.size() < 3)
        return values;
    double lhc[3] = {0.0, 0.0, 0.0};
    TLabSpace::LabToLHC(lab.values.data(), lhc);
    // LabToLHC delivers L, H, C, while the widgets show C before H, hence index 2 ahead of index
    // 1. The hue is in radians and becomes degrees: pi / 2 * 360 / (2 * pi) = 90.
    values = {lab.values[0], lab.values[1], lab.values[2], lhc[2], lhc[1] * 360.0 / (2.0 * M_PI)};
    return values;
}

// The refinement's deltaE takes bare pointers to three numbers. A colour with fewer is replaced by
// 0, 0, 0, so that nothing is read past the end of its vector.
double deltaEOf(const InksRefinement& refinement, const ColorValues& a, const ColorValues& b)
{
    static const double zeros[3] = {0.0, 0.0, 0.0};
    return refinement.deltaE(a.values.size() >= 3 ? a.values.data() : zeros,
                             b.values.size() >= 3 ? b.values.data() : zeros);
}

} // namespace

// ---- RefinedInkInfoItem ------------------------------------------------------

RefinedInkInfoItem::RefinedInkInfoItem(int entryIndex, const InkRefinementEntry& entry,
                                       const boost::shared_ptr<InksRefinement>& refinement)
    : ColorObjectItem(entry.ink), m_index(entryIndex), m_entry(entry), m_refinement(refinement)
{}

// Recomputed from the stored Lab at each call, with the refinement's own delta E. The shared
// refinement is preferred and the entry's plain owner pointer is the fallback. -1 means that there
// is no such measurement or nobody to calculate it, and no real distance can have that value.
double RefinedInkInfoItem::historyDeltaE(std::size_t i) const
{
    const InksRefinement* owner = m_refinement ? m_refinement.get() : m_entry.owner;
    if (i >= m_entry.history.size() || !owner)
        return -1.0;
    return deltaEOf(*owner, m_entry.history[i].lab, m_entry.targetLab);
}

// Light grey marks a colour that is not there, the same grey that clear() gives the swatches.
QColor refinementDisplayColor(const ColorValues& lab)
{
    if (lab.values.size() < 3)
        return QColor(Qt::lightGray);
    double rgb[3] = {0.0, 0.0, 0.0};
    ColorLibraryContext::instance().labToRgb(lab.values.data(), rgb, 1);
    // The factor just below 256 gives the 256 levels equal shares of the range 0 to 1: 0.5 becomes
    // 127 and 1.0 becomes 255, not 256. Colours outside the display's range are clamped, so 1.1
    // gives 281 and then 255, and -0.1 gives 0.
    auto channel = [](double v) { return std::clamp(int(v * 255.999999), 0, 255); };
    return QColor(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
}

// ---- InksRefinementListWidget --------------------------------------------------

InksRefinementListWidget::InksRefinementListWidget(QWidget* parent, SearchWidget* search)
    : QWidget(parent), m_model(boost::make_shared<ColorObjectListQtModel>(0)), m_view(new ColorObjectListView(this)),
      m_search(boost::make_shared<ColorObjectSearchModel>()), m_searchWidget(search)
{
    m_view->setObjectName(QStringLiteral("SPOT CONVERSIONS LIST VIEW"));
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setFrameStyle(QFrame::Box);
    m_view->setListModel(m_model);
    m_view->setFilter(m_search);
    // The list also works without a search field; the filter is then in place but gets no text
    // from here.
    if (m_searchWidget)
        m_searchWidget->setSearchModel(m_search);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

InksRefinementListWidget::~InksRefinementListWidget() = default;

// The cast to RefinedInkInfoItem fails softly: an invalid index or an item of another type gives
// null.
boost::shared_ptr<RefinedInkInfoItem> InksRefinementListWidget::itemOf(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<RefinedInkInfoItem>(index.data(ColorObjectItemRole).value<ColorObjectItemPtr>());
}

// The limit of six must stay the same as in setColumns, or the page would offer its check box when
// no columns are left out, or hide it when some are.
bool InksRefinementListWidget::needsEllipsis(const boost::shared_ptr<InksRefinement>& refinement)
{
    return refinement && refinement->iterationCount() > 6;
}

// Iterations appear as one delta E column each. In compact mode with more than six, the first
// three and the last three stay and one "..." column takes the place of the rest. With 8
// iterations, indexes 0, 1, 2 and 5, 6, 7 are shown, index 3 becomes the dots and index 4 is
// skipped.
void InksRefinementListWidget::setColumns(const boost::shared_ptr<InksRefinement>& refinement)
{
    std::vector<boost::shared_ptr<ColumnDelegate>> columns;
    if (refinement) {
        columns.push_back(boost::make_shared<RefinedInkInfoColorPatchColumnDelegate>());
        columns.push_back(boost::make_shared<RefinedInkInfoInkNameColumnDelegate>());
        columns.push_back(boost::make_shared<RefinedInkInfoInkBookNameColumnDelegate>());
        columns.push_back(boost::make_shared<RefinedInkInfoOutOfGamutWarningColumnDelegate>());
        const int n = int(refinement->iterationCount());
        for (int i = 0; i < n; ++i) {
            if (m_compact && n > 6 && i > 2 && i < n - 3) {
                if (i == 3)
                    columns.push_back(boost::make_shared<EllipsisColumnDelegate>());
                continue;
            }
            columns.push_back(boost::make_shared<RefinedInkInfoDeltaEColumnDelegate>(i, true));
        }
        columns.push_back(boost::make_shared<RefinedInkInfoStateColumnDelegate>());
    }
    m_model->setColumns(columns);
}

// Rebuilds the rows from the refinement's present entries. Old rows go first, before the columns
// they were shown with are replaced. A null refinement leaves the list empty and its columns
// untouched.
void InksRefinementListWidget::setRefinement(const boost::shared_ptr<InksRefinement>& refinement)
{
    if (auto list = m_model->sourceListModel())
        list->clear();
    // A search text left over from the previous contents would hide new rows and could leave none
    // to select below.
    if (m_searchWidget)
        m_searchWidget->setSearchText(QString());
    if (!refinement)
        return;
    setColumns(refinement);
    std::vector<ItemModelPtr> items;
    // Each item gets its entry's index, which stays right when the list is sorted or filtered and
    // the row number no longer matches. It also shares ownership of the refinement, so
    // historyDeltaE works as long as the item exists.
    for (int i = 0; i < refinement->entryCount(); ++i)
        items.push_back(boost::make_shared<RefinedInkInfoItem>(i, refinement->entry(i), refinement));
    if (auto list = m_model->sourceListModel())
        list->insertItems(0, items);
    // The view's own model: a filter proxy over the list model.
    QAbstractItemModel* shown = static_cast<QAbstractItemView*>(m_view)->model();
    // Selects the first row in the order the user sees. An index of the unfiltered list would
    // belong to another model, and the selection model accepts only its own.
    if (shown && shown->rowCount() > 0 && m_view->selectionModel())
        m_view->selectionModel()->setCurrentIndex(
            shown->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
}

// Asks for column 0, which gives one index per fully selected row; reading the indexes of the
// individual cells would yield each ink several times.
QModelIndexList InksRefinementListWidget::selectedRows() const
{
    return m_view->selectionModel() ? m_view->selectionModel()->selectedRows(0) : QModelIndexList();
}

// Stores the wish and changes the scroll bar, but leaves the columns alone. They follow when
// setRefinement runs next, which is why showAllColumns calls the two in this order.
void InksRefinementListWidget::setCompact(bool compact)
{
    m_compact = compact;
    m_view->setHorizontalScrollBarPolicy(compact ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

// ---- InkRefinementInfoGroup ------------------------------------------------------

InkRefinementInfoGroup::InkRefinementInfoGroup(QWidget* parent) : QGroupBox(parent)
{
    // As wide as the page gives it: narrower than its one row, its parts go
    // one under the other (arrangeParts).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The contents sit in a widget of their own, so that it can be centred as a whole and its
    // parts rearranged without touching the group box's outer layout.
    auto* inner = new QWidget(this);
    m_inner = inner;
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignLeft);
    form->setSpacing(4);
    m_name = newLabel(QStringLiteral("-"), inner, "SPOT COLOR NAME VALUE", true);
    m_name->setMinimumWidth(200);
    m_book = newLabel(QStringLiteral("-"), inner, "SPOT COLOR BOOK NAME VALUE", true);
    m_book->setMinimumWidth(200);
    m_warning = new WarningWidget(inner);
    m_warning->iconLabel()->setObjectName(QStringLiteral("WARNING ICON"));
    m_warning->label()->setObjectName(QStringLiteral("WARNING TEXT"));
    // A warning is a sentence: it wraps within the form instead of being cut.
    m_warning->label()->setWordWrap(true);
    m_initial = newLabel(QStringLiteral("-"), inner, "INITIAL DELTA E VALUE");
    m_current = newLabel(QStringLiteral("-"), inner, "CURRENT DELTA E VALUE");
    m_state = newLabel(QStringLiteral("-"), inner, "STATE VALUE");
    // Room for the longest state, whichever the entry shown has.
    int stateWidth = 0;
    for (int state : {OnTarget, CouldBeImproved, CouldNotImproveFurther})
        stateWidth = std::max(stateWidth, m_state->fontMetrics().horizontalAdvance(
                                              QString::fromUtf8(inkRefinementStateText(state).c_str())));
    m_state->setMinimumWidth(stateWidth);
    form->addRow(newLabel(translateToQString("SPOT COLOR:"), inner, nullptr, true), m_name);
    form->addRow(newLabel(translateToQString("INK BOOK:"), inner), m_book);
    form->addRow(m_warning);
    form->addRow(newLabel(translateToQString("INITIAL DELTA E:"), inner), m_initial);
    form->addRow(newLabel(translateToQString("CURRENT DELTA E:"), inner), m_current);
    form->addRow(newLabel(translateToQString("STATE:"), inner), m_state);

    // Empty until setStrategy puts a widget in, because the number of rows depends on the
    // profile's inks. Code that reads it therefore has to allow for null.
    m_values = new WidgetHolder<ColorValueWidget>(inner);
    m_target = new LabValueWidget(inner, {translateToQString("TARGET"), 0, 0}, Qt::Vertical);
    m_target->setObjectName(QStringLiteral("TARGET LAB VALUES"));
    m_measured = new LabValueWidget(inner, {translateToQString("MEASURED"), 0, 0}, Qt::Vertical);
    m_measured->setObjectName(QStringLiteral("MEASURED LAB VALUES"));
    m_colors = new TwoColorWidget(inner);
    m_deltaE = newLabel(QStringLiteral("-"), inner, "TARGET VS MEASURED DELTA E VALUE");
    auto* deltaRow = new QHBoxLayout;
    deltaRow->setContentsMargins(8, 0, 0, 0);
    deltaRow->setSpacing(4);
    deltaRow->addWidget(newLabel(translateToQString("DELTA E:"), inner));
    deltaRow->addWidget(m_deltaE);
    auto* colorColumn = new QVBoxLayout;
    colorColumn->setSpacing(4);
    colorColumn->addStretch(1);
    colorColumn->addWidget(m_colors);
    colorColumn->addLayout(deltaRow);
    colorColumn->addStretch(1);

    auto separator = [inner] {
        auto* line = new LineWidget(inner, Qt::Vertical);
        line->setFixedWidth(1);
        line->setColor(borderColor());
        return line;
    };
    // The row of the ink's part (its form and refined values), a separator
    // and the colours' part (target, swatches, measured). On a narrow screen
    // (800 pixels beside the wizard's steps) the row does not fit: the
    // colours' part then goes under the ink's, so that no text is drawn over
    // another.
    m_inkPart = new QHBoxLayout;
    m_inkPart->setContentsMargins(0, 0, 0, 0);
    m_inkPart->addSpacing(6);
    m_inkPart->addLayout(form);
    m_inkPart->addWidget(separator());
    m_inkPart->addSpacing(6);
    m_inkPart->addWidget(m_values);
    m_inkPart->addSpacing(6);
    // Each part keeps together where it has more room than it needs (one
    // under the other).
    m_inkPart->addStretch(1);
    // Kept as a member, unlike the separator inside the ink's part, because arrangeParts hides it
    // when the parts stand one under the other.
    m_partSeparator = separator();
    m_colourPart = new QHBoxLayout;
    m_colourPart->setContentsMargins(6, 0, 0, 0);
    m_colourPart->addWidget(m_target);
    m_colourPart->addLayout(colorColumn);
    m_colourPart->addWidget(m_measured);
    m_colourPart->addStretch(1);
    m_parts = new QBoxLayout(QBoxLayout::LeftToRight, inner);
    m_parts->setContentsMargins(0, 0, 0, 0);
    m_parts->setSpacing(0);
    m_parts->addLayout(m_inkPart);
    m_parts->addWidget(m_partSeparator);
    m_parts->addLayout(m_colourPart);
    m_parts->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(inner, 0, Qt::AlignHCenter);
    // Last in the constructor, since it writes to the labels, swatches and value widgets that are
    // created above.
    clear();
}

// The layout's direction is the one record of the arrangement, so there is no separate flag that
// could disagree with it.
bool InkRefinementInfoGroup::partsSideBySide() const { return m_parts->direction() == QBoxLayout::LeftToRight; }

// Reports the width of the stacked form even while the parts are side by side. Otherwise the
// one-row minimum would keep the group from being made narrow enough for arrangeParts to switch.
// With parts of 300 and 250 pixels and 20 around them, the minimum is 320 at most.
QSize InkRefinementInfoGroup::minimumSizeHint() const
{
    QSize hint = QGroupBox::minimumSizeHint();
    // The frame and margins around the inner widget, and the wider part.
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    // The difference between the full and the contents width is what the group box takes for its
    // frame; the layout's margins come on top of that.
    const int around = width() - contentsRect().width() + margins.left() + margins.right();
    const int stacked = std::max(m_inkPart->minimumSize().width(), m_colourPart->minimumSize().width());
    hint.setWidth(std::min(hint.width(), stacked + around));
    return hint;
}

void InkRefinementInfoGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Runs after the base class has handled the event. Each change of width passes through here,
    // so the arrangement follows the window in both directions.
    arrangeParts();
}

// Compares the room with the preferred widths of the two parts and the separator, which do not
// depend on the present direction. The result therefore cannot swing to and fro at one width. With
// hints of 400, 1 and 350 the row needs 751: a room of 760 keeps it, 740 stacks the parts.
void InkRefinementInfoGroup::arrangeParts()
{
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int room = contentsRect().width() - margins.left() - margins.right();
    const int oneRow =
        m_inkPart->sizeHint().width() + m_partSeparator->sizeHint().width() + m_colourPart->sizeHint().width();
    const bool sideBySide = room >= oneRow;
    // updateGeometry below can lead to another resize and so back to this method. Leaving when
    // nothing changes is what ends that circle.
    if (sideBySide == partsSideBySide())
        return;
    m_parts->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_partSeparator->setVisible(sideBySide);
    // Stacked parts are narrower and taller than a row. The inner widget's hint has to be marked
    // as outdated as well as the group's, or the outer layout would go on with the old height.
    m_inner->updateGeometry();
    updateGeometry();
}

InkRefinementInfoGroup::~InkRefinementInfoGroup() = default;

ColorValueWidget* InkRefinementInfoGroup::refinedValues() const { return m_values->widget(); }

// Builds a new value widget with one row per ink of the effective profile, in the profile's order.
// show() fills the rows by position, so row i has to stay ink i even where a row is hidden; hiding
// keeps the numbering intact. Without a strategy or profile the widget has no rows.
void InkRefinementInfoGroup::setStrategy(const boost::shared_ptr<StrategyModel>& strategy,
                                         const std::set<InkModelPtr>& greyInks)
{
    const auto profile = strategy ? strategy->effectiveProfile() : nullptr;
    const auto inks = profile ? profile->inks() : std::vector<InkModelPtr>();
    const auto abbreviations = profile ? profile->inkAbbreviations() : std::vector<std::string>();
    const auto forMC = strategy ? strategy->inksForMC() : std::set<InkModelPtr>();
    auto* values =
        new ColorValueWidget(nullptr, int(inks.size()), ColorValueWidget::TitleOptions{QString(), 2, 0}, Qt::Vertical);
    values->setObjectName(QStringLiteral("REFINED COLOR VALUES"));
    values->setAllSecondaryTexts(QStringLiteral("%"));
    // Two pointers match when neither is ordered before the other by owner, meaning that they
    // share one reference count. This compares the identity of the ink and not its name or
    // address.
    const auto among = [](const std::set<InkModelPtr>& set, const InkModelPtr& ink) {
        return std::any_of(set.begin(), set.end(), [&ink](const InkModelPtr& other) {
            return !other.owner_before(ink) && !ink.owner_before(other);
        });
    };
    for (std::size_t i = 0; i < inks.size(); ++i) {
        // The abbreviations come as a separate list that may be shorter than the inks; a missing
        // one becomes an empty text before the colon.
        QString label = QString::fromUtf8(
            localizedInkAbbreviation(i < abbreviations.size() ? abbreviations[i] : std::string()).c_str());
        // One-letter abbreviations are shown as capitals, so "c" becomes "C:", while longer ones
        // keep their spelling.
        if (label.size() == 1)
            label = label.toUpper();
        values->setChannelText(int(i), label + QLatin1Char(':'));
        values->setRowPixmap(int(i), colorObjectSwatchPixmap(inks[i]));
        values->setLabelActive(int(i), !among(greyInks, inks[i]));
        values->setRowVisible(int(i), !among(forMC, inks[i]));
    }
    m_values->setWidget(values);
}

// Shows the ink's refined values against its latest measurement. A bad index or an ink without
// measurements leaves the previous contents in place, so a caller that wants an empty group calls
// clear() itself.
void InkRefinementInfoGroup::showEntry(const boost::shared_ptr<InksRefinement>& refinement, int entryIndex)
{
    if (!refinement || entryIndex < 0 || entryIndex >= refinement->entryCount())
        return;
    const InkRefinementEntry& e = refinement->entry(entryIndex);
    if (e.history.empty())
        return;
    show(*refinement, e.refinedValues.values, e.targetLab, e.history.back().lab, e);
}

// Shows one printed patch: its own device values and its own measured colour, against the target
// of the ink it belongs to. The ink is found through patch.entryIndex, since the patch number is a
// position in the chart and not an entry index.
void InkRefinementInfoGroup::showPatch(const boost::shared_ptr<RefinementChart>& chart,
                                       const boost::shared_ptr<InksRefinement>& refinement, int patchIndex)
{
    if (!chart || !refinement || patchIndex < 0 || patchIndex >= chart->patchCount())
        return;
    const RefinementPatch& patch = chart->patch(patchIndex);
    if (patch.entryIndex < 0 || patch.entryIndex >= refinement->entryCount())
        return;
    const InkRefinementEntry& e = refinement->entry(patch.entryIndex);
    show(*refinement, patch.values.values, e.targetLab, patch.measuredLab, e);
}

void InkRefinementInfoGroup::show(const InksRefinement& refinement, const std::vector<double>& values,
                                  const ColorValues& target, const ColorValues& measured, const InkRefinementEntry& e)
{
    // The line for the current delta E reads history.back(), which must not be called on an empty
    // vector. Both callers rely on this test, showPatch without making one of its own.
    if (e.history.empty())
        return;
    if (ColorValueWidget* widget = m_values->widget()) {
        std::vector<double> percent = values;
        for (double& v : percent)
            v *= 100.0;
        // setValues gets a bare pointer and no length, so the vector is brought to one value per
        // row first. Missing channels show as 0. The values are fractions until here: 0.425 is
        // displayed as 42.5.
        percent.resize(widget->valueLabels().size(), 0.0);
        widget->setValues(percent.data(), nullptr);
    }
    const auto targetValues = labWithLch(target);
    const auto measuredValues = labWithLch(measured);
    m_target->setValues(targetValues.data(), nullptr);
    m_measured->setValues(measuredValues.data(), nullptr);
    m_colors->setColors(refinementDisplayColor(target), refinementDisplayColor(measured));
    m_colors->repaint();
    // This delta E belongs to the colour on display, which for a patch is the patch's own
    // measurement. The initial and current values below come from the ink's entry, so they can
    // differ from it.
    m_deltaE->setText(formatDouble(deltaEOf(refinement, target, measured), 2, 0));
    m_name->setText(e.ink ? QString::fromUtf8(e.ink->name().c_str()) : QString());
    m_book->setText(e.ink ? QString::fromUtf8(e.ink->bookDisplayName().c_str()) : QString());
    if (e.outOfGamut)
        m_warning->setWarning(translateToQString("THIS SPOT COLOR IS OUTSIDE THE PROFILE GAMUT."));
    else
        m_warning->setWarning(QString());
    m_initial->setText(formatDouble(deltaEOf(refinement, target, e.firstLab), 1, 0));
    m_current->setText(formatDouble(deltaEOf(refinement, target, e.history.back().lab), 1, 0));
    m_state->setText(QString::fromUtf8(inkRefinementStateText(e.state).c_str()));
}

void InkRefinementInfoGroup::clear()
{
    // The constructor calls clear() before any value widget exists, hence the test.
    if (ColorValueWidget* widget = m_values->widget())
        widget->setValues(nullptr, "");
    m_target->setValues(nullptr, "");
    m_measured->setValues(nullptr, "");
    m_colors->setColors(QColor(Qt::lightGray), QColor(Qt::lightGray));
    m_warning->setWarning(QString());
    for (QLabel* label : {m_deltaE, m_name, m_book, m_initial, m_current, m_state})
        label->setText(QStringLiteral("-"));
}

// ---- InksIterationResultPage -----------------------------------------------------

namespace {

// The result page's content in its scroll area: it asks for the least height
// its layout can take at its width, so that the page scrolls only where even
// that does not fit, and otherwise the list takes the room there is.
class ScrolledPageContent : public QWidget
{
public:
    using QWidget::QWidget;
    int heightForWidth(int width) const override
    {
        // The minimum height for the width is used instead of the preferred one, so the list gives
        // up its spare height before the scroll bar appears.
        return layout() ? layout()->totalMinimumHeightForWidth(width) : QWidget::heightForWidth(width);
    }
};

} // namespace

// Builds the widgets and connects them, but reads nothing from the refinement; the contents come
// with initializePage, which runs again for each iteration. The wizard's model is kept as a plain
// pointer and must outlive the page.
InksIterationResultPage::InksIterationResultPage(InksRefinementWizardModel* data, QWidget* parent, int deltaEMethod)
    : WizardWithHistoryPage(parent), m_data(data)
{
    m_pause = new QAction(translateToQString("PAUSE REFINING"), this);
    m_continue = new QAction(translateToQString("CONTINUE REFINING"), this);
    m_viewSelector = new QComboBox(this);
    m_viewSelector->setObjectName(QStringLiteral("VIEW COMBOBOX"));
    // The order of these two entries is also the order of the widgets in m_viewStack, and
    // switchView takes the combo box index for both. A new view has to be added at the same
    // position in each.
    m_viewSelector->addItem(translateToQString("MEASUREMENTS"));
    m_viewSelector->addItem(translateToQString("CONVERSIONS"));
    m_viewStack = new QStackedWidget(this);
    m_search = newSearchWidget(QStringLiteral("SEARCH FIELD"), this);
    m_search->setObjectName(QStringLiteral("SEARCH FIELD"));
    m_showAll = new QCheckBox(translateToQString("SHOW ALL COLUMNS"), this);
    m_showAll->setObjectName(QStringLiteral("SHOW ALL COLUMNS"));
    // Hidden at first, and shown by initializePage and switchView when the list has more
    // iterations than its compact form displays.
    m_showAll->hide();
    m_pagePanel = new QWidget(this);
    m_pageSpin = new WholeNumberSpinBox(m_pagePanel);
    m_pageSpin->setObjectName(QStringLiteral("PAGE SPINBOX"));
    m_pageSpin->setRange(1, 1);
    auto* pageRow = new QHBoxLayout(m_pagePanel);
    pageRow->setContentsMargins(0, 0, 0, 0);
    pageRow->addStretch(1);
    pageRow->addWidget(new QLabel(translateToQString("PAGE:"), m_pagePanel));
    pageRow->addWidget(m_pageSpin);
    auto* toolHolder = new QWidget(this);
    // Goes together with m_viewStack: the page number belongs to the measurement view and the
    // search field to the ink list. switchView changes both stacks.
    m_toolStack = new QStackedLayout(toolHolder);
    m_toolStack->setContentsMargins(0, 0, 0, 0);
    m_toolStack->addWidget(m_pagePanel);
    m_toolStack->addWidget(m_search);

    m_measureView = new Measure::View(m_viewStack);
    m_measureView->setObjectName(QStringLiteral("MEASURE VIEW"));
    m_measureView->setGreyOutMode(0);
    m_measureView->setSelectionMode(2);
    m_measureView->setSelectionUnit(0);
    m_measureView->setMeasurementType(2, 4, std::string(), std::string());
    m_measureView->setViewMode(1);
    m_list = new InksRefinementListWidget(m_viewStack, m_search);
    m_list->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_viewStack->addWidget(m_measureView);
    m_viewStack->addWidget(m_list);
    m_details = new InkRefinementInfoGroup(this);
    m_details->setTitle(translateToQString("SPOT COLOR DETAILS"));
    m_continueText = new QLabel(this);
    m_continueText->setObjectName(QStringLiteral("CONTINUE INSTRUCTION"));
    m_continueText->setWordWrap(true);
    m_finaliseText = new QLabel(this);
    m_finaliseText->setObjectName(QStringLiteral("FINALIZE INSTRUCTION"));
    m_finaliseText->setWordWrap(true);
    m_warning = new WarningWidget(this);
    // The default text; setAfterContinuingNote can replace it, and updateInstructions appends it
    // to the sentence about continuing.
    m_afterContinuingNote =
        translateToQString("AFTER CONTINUING IT IS NOT POSSIBLE TO RETURN TO THE CHARTS FOR THIS ITERATION.");

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(new QLabel(translateToQString("VIEW"), this));
    top->addSpacing(4);
    top->addWidget(m_viewSelector);
    top->addSpacing(12);
    top->addWidget(m_showAll);
    top->addStretch(1);
    top->addWidget(toolHolder);

    auto* detailsBox = new QGroupBox(translateToQString("ITERATION DETAILS"), this);
    auto* detailsBoxLayout = new QVBoxLayout(detailsBox);
    detailsBoxLayout->setContentsMargins(0, 0, 0, 0);
    auto* formHolder = new QWidget(detailsBox);
    auto* form = new QFormLayout(formHolder);
    form->setSpacing(4);
    form->setLabelAlignment(Qt::AlignLeft);
    m_totalCaption = newLabel(translateToQString("TOTAL NUMBER OF SPOT COLORS:"), formHolder);
    m_totalValue = newLabel(QString(), formHolder, "TOTAL NUMBER OF SPOT COLORS VALUE");
    m_initialValue = newLabel(QString(), formHolder, "INITIAL MEASURED DELTA E VALUE");
    m_previousCaption = newLabel(translateToQString("PREVIOUS AVERAGE MEASURED DELTA E:"), formHolder);
    m_previousValue = newLabel(QString(), formHolder, "PREVIOUS MEASURED DELTA E VALUE");
    m_currentValue = newLabel(QString(), formHolder, "CURRENT MEASURED DELTA E VALUE", true);
    form->addRow(m_totalCaption, m_totalValue);
    form->addRow(newLabel(translateToQString("INITIAL AVERAGE MEASURED DELTA E:"), formHolder), m_initialValue);
    form->addRow(m_previousCaption, m_previousValue);
    form->addRow(newLabel(translateToQString("CURRENT AVERAGE MEASURED DELTA E:"), formHolder, nullptr, true),
                 m_currentValue);
    detailsBoxLayout->addWidget(formHolder);
    // One above the other: side by side at the wizard's size the spot colour's
    // details had no room for their captions.
    auto* detailsRow = new QVBoxLayout;
    detailsRow->setSpacing(4);
    detailsRow->addWidget(detailsBox);
    detailsRow->addWidget(m_details);

    auto* formulaRow = new QHBoxLayout;
    formulaRow->setContentsMargins(0, 0, 0, 0);
    // Its own spacing: the page's layout has none, and the caption would
    // touch the formula's name.
    formulaRow->setSpacing(4);
    formulaRow->addStretch(1);
    formulaRow->addWidget(new QLabel(translateToQString("DELTA E FORMULA:"), this), 0, Qt::AlignRight);
    auto* formula = new QLabel(QString::fromUtf8(deltaEMethodName(deltaEMethod).c_str()), this);
    formula->setObjectName(QStringLiteral("DELTA E FORMULA VALUE"));
    formula->setToolTip(translateToQString("TAKEN FROM PREFERENCES."));
    formulaRow->addWidget(formula, 0, Qt::AlignRight);

    // On a screen too low for the page (800 x 600, where the spot colour's
    // details stand one part under the other) the page scrolls instead of
    // drawing its texts over each other; where it fits, nothing scrolls.
    auto* content = new ScrolledPageContent;
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("RESULT PAGE SCROLL AREA"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addSpacing(4);
    layout->addWidget(m_viewStack, 1);
    layout->addSpacing(4);
    layout->addLayout(detailsRow);
    layout->addLayout(formulaRow);
    layout->addSpacing(12);
    layout->addWidget(m_continueText);
    layout->addSpacing(8);
    layout->addWidget(m_finaliseText);
    layout->addSpacing(12);
    layout->addWidget(m_warning);
    scroll->setWidget(content);

    // The lambda uses this page, so the connection is held in m_connections, which the destructor
    // clears.
    m_connections.push_back(makeScopedConnection(
        m_measureView->sampleHovered.connect([this](unsigned int sample) { showSampleDetails(int(sample)); })));
    // The connection is tied to the selection model the view has now. A Qt view gets a new one
    // when its model is set, so this must come after the list widget's constructor has set list
    // and filter, and a later change of model would have to connect again.
    sigfwd::connect(m_list->view()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { showSelectedInkDetails(); });
    sigfwd::connect(m_list->view(), &QWidget::customContextMenuRequested, this,
                    [this](const QPoint&) { showContextMenu(); });
    sigfwd::connect(m_pause, &QAction::triggered, this, [this] { pauseSelectedInks(); });
    sigfwd::connect(m_continue, &QAction::triggered, this, [this] { continueSelectedInks(); });
    sigfwd::connect(m_viewSelector, qOverload<int>(&QComboBox::currentIndexChanged), this,
                    [this](int index) { switchView(index); });
    // Pages are numbered from 1 in the spin box and from 0 in the view.
    sigfwd::connect(m_pageSpin, qOverload<int>(&QSpinBox::valueChanged), this,
                    [this](int value) { m_measureView->setPage(value - 1); });
    sigfwd::connect(m_showAll, &QCheckBox::toggled, this, [this](bool on) { showAllColumns(on); });
}

InksIterationResultPage::~InksIterationResultPage()
{
    // The button's connection calls requestFinish on this page and was made without the page as
    // its receiver, so it is dropped here explicitly, before the members it uses are gone.
    m_iterationButton.reset();
    m_connections.clear();
}

boost::shared_ptr<StrategyModel> InksIterationResultPage::strategy() const
{
    return boost::dynamic_pointer_cast<StrategyModel>(m_data->strategy());
}

boost::shared_ptr<InksRefinement> InksIterationResultPage::refinement() const { return m_data->refinement(); }

// Prepares the page for the iteration just measured. Measurements have to be processed before the
// list is filled, since the list copies its rows from the entries. If processing fails, the method
// stops there: the warning is already set and validatePage refuses to go on while it stands.
void InksIterationResultPage::initializePage()
{
    // Both flags speak about this iteration alone. A finish request left standing would make
    // isCycleDone end the next cycle at once, and a leftover state change would recalculate an
    // iteration that needs none.
    m_finishRequested = false;
    m_inkStatesChanged = false;
    const auto strategy = this->strategy();
    m_details->setStrategy(strategy, strategy ? strategy->inksForMC() : std::set<InkModelPtr>());
    m_measureView->setModel(m_data->chartModel());
    const int iteration = m_data->iteration();
    m_previousCaption->setVisible(iteration != 0);
    m_previousValue->setVisible(iteration != 0);
    // The value was stored under iteration - 1 when the previous chart was shown. Its number on
    // screen counts from 1, so at iteration 2 the text reads index 1 and names it iteration 2.
    if (iteration != 0)
        m_previousValue->setText(formatDouble(m_data->iterationDeltaE(iteration - 1), 2, 0) + QLatin1Char(' ')
                                 + replaced("(ITERATION %1)", std::to_string(iteration)));
    const auto refinement = this->refinement();
    if (refinement) {
        // Set before the refinements are generated, because measuredSamples may read the patches
        // of m_chart.
        m_chart = refinement->chart();
        if (!generateRefinements(m_chart ? m_chart->patchCount() : 0))
            return;
        m_list->setRefinement(refinement);
        m_showAll->setVisible(InksRefinementListWidget::needsEllipsis(refinement));
        // The averages run over the inks, each with the same weight. For three inks last measured
        // at 1.0, 2.0 and 6.0 the current average is 3.0. The target is the strategy's reference
        // Lab here, and a missing measurement counts as 0, 0, 0.
        double current = 0.0, initial = 0.0;
        const int n = refinement->entryCount();
        for (int i = 0; i < n; ++i) {
            const InkRefinementEntry& e = refinement->entry(i);
            double target[3] = {0.0, 0.0, 0.0};
            if (strategy)
                strategy->referenceLab(e.ink, target);
            static const double zeros[3] = {0.0, 0.0, 0.0};
            const double* last = e.lastLab.values.size() >= 3 ? e.lastLab.values.data() : zeros;
            const double* first = e.firstLab.values.size() >= 3 ? e.firstLab.values.data() : zeros;
            current += m_data->deltaE(last, target);
            initial += m_data->deltaE(first, target);
        }
        // No entries: averages of 0 rather than a division by 0.
        const double count = n > 0 ? double(n) : 1.0;
        // Kept in the wizard's model, where the next iteration finds it as its previous average.
        m_data->setIterationDeltaE(iteration, current / count);
        m_data->setAverageDeltaE(initial / count);
        m_totalValue->setText(QString::number(n));
        m_initialValue->setText(formatDouble(initial / count, 2, 0));
        m_currentValue->setText(formatDouble(current / count, 2, 0));
    }
    updateInstructions();
    const auto model = m_data->chartModel();
    const int pages = model ? model->nrPages(0) : 1;
    // The range comes before the value, as a spin box forces its value into the range it has. At
    // least one page is kept even for an empty chart, so the range cannot turn round.
    m_pageSpin->setRange(1, std::max(pages, 1));
    m_pageSpin->setEnabled(pages > 1);
    m_pageSpin->setValue(1);
    // Called in addition to the spin box, which sends no signal if its value was 1 already and
    // would then leave the view on the page of the chart before.
    m_measureView->setPage(0);
    m_measureView->selectSample(0, false, true);
    m_viewSelector->setCurrentIndex(1);
    // The combo box signals only a change of index. When it still stands at 1 from an earlier
    // visit, this call is what brings the details and the check box up to date.
    switchView(1);
}

bool InksIterationResultPage::generateRefinements(int patchCount) { return generateOwnRefinements(patchCount); }

// Passes the measured samples to the refinement behind a progress dialog and returns whether that
// worked. A failure is shown on the page, and a success clears the warning of an earlier attempt,
// which would otherwise go on blocking validatePage.
bool InksIterationResultPage::generateOwnRefinements(int patchCount)
{
    const auto refinement = this->refinement();
    if (!refinement)
        return false;
    std::vector<double> samples;
    measuredSamples(patchCount, samples);
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    std::string error;
    try {
        // The work refers to the local samples, progress and refinement by reference, so it has to
        // be over before this method returns.
        runWithProgressDialog(this, &progress, std::function<void()>([&refinement, &samples, &progress] {
                                  progress.setValue(0);
                                  refinement->processMeasurements(samples, &progress);
                              }),
                              false, false, nullptr, 1000);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        m_warning->setWarning(replaced("ERROR GENERATING REFINEMENTS: %1", error));
        return false;
    }
    m_warning->setWarning(QString());
    return true;
}

// Fills samples with L, a, b for one patch after another, in the chart's order, so patch i starts
// at index 3 * i. Whatever was in the vector is dropped.
void InksIterationResultPage::measuredSamples(int patchCount, std::vector<double>& samples)
{
    samples.clear();
    const auto strategy = this->strategy();
    // With the dummy instrument there is nothing to read. Each patch gets the Lab that the
    // strategy predicts for its values, shifted by 2 in each coordinate: a prediction of 50, 10,
    // -20 is returned as 52, 8, -18. The refinement thus has a deviation to work on.
    if (SpectroPreferences::instance()->useDummySpectro()) {
        for (int i = 0; m_chart && i < m_chart->patchCount() && i < patchCount; ++i) {
            double lab[3] = {0.0, 0.0, 0.0};
            if (strategy)
                strategy->exceptionLab(m_chart->patch(i).values.values, lab, nullptr);
            samples.insert(samples.end(), {lab[0] + 2.0, lab[1] - 2.0, lab[2] + 2.0});
        }
        return;
    }
    chartMeasurements(patchCount, samples);
}

// Reads the measured colours from the chart model, page by page. Without a model the result is
// empty; with fewer samples than patches it is shorter than patchCount * 3, and the method does
// not pad it.
void InksIterationResultPage::chartMeasurements(int patchCount, std::vector<double>& samples) const
{
    samples.clear();
    const auto model = m_data->chartModel();
    if (!model)
        return;
    for (int page = 0; page < model->nrPages(0); ++page)
        for (Measure::Sample* sample : model->pageIterator(0, page)) {
            // The vector holds numbers and not colours, hence the factor of three: for 10 patches
            // the reading stops at 30. Further samples in the chart belong to no patch.
            if (int(samples.size()) >= patchCount * 3)
                return;
            const Measure::LabValue lab = sample->measurement(4)->lab();
            samples.insert(samples.end(), {lab.l(), lab.a(), lab.b()});
        }
}

namespace {

// One body for the spot-colour and the tint type. Reading the samples, loading and applying all
// happen inside the try, so an exception from load() also ends as a logged error and a false
// result instead of reaching the caller.
template <class Stored>
bool applyStored(InksIterationResultPage& page, InksRefinement& refinement, int patchCount,
                 const std::function<boost::shared_ptr<Stored>()>& load)
{
    try {
        std::vector<double> samples;
        page.measuredSamples(patchCount, samples);
        const auto stored = load();
        refinement.applyStoredIteration(samples, stored);
        return true;
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
        return false;
    }
}

} // namespace

bool InksIterationResultPage::applyStoredRefinement(
    int patchCount, const std::function<boost::shared_ptr<TSpotColorRefinement>()>& load)
{
    const auto current = refinement();
    return current && applyStored(*this, *current, patchCount, load);
}

bool InksIterationResultPage::applyStoredRefinement(int patchCount,
                                                    const std::function<boost::shared_ptr<TTintRefinement>()>& load)
{
    const auto current = refinement();
    return current && applyStored(*this, *current, patchCount, load);
}

// An iteration is recalculated when a solid ink was paused or resumed on this page, since the
// refined result was worked out with the earlier states. Tints are left out, in line with
// showContextMenu, which offers them no pausing.
bool InksIterationResultPage::regenerateOnContinue()
{
    const auto refinement = this->refinement();
    return refinement && refinement->kind() != TintRefinementKind && m_inkStatesChanged;
}

// The cycle stays open as long as one ink could be improved or is to be resumed. Inks that are on
// target, paused or beyond improvement do not hold it open, and without a refinement or entries it
// counts as done. The instructions and validatePage both depend on this answer, so the text and
// the effect of the next button agree.
bool InksIterationResultPage::isCycleDone() const
{
    if (m_finishRequested)
        return true;
    const auto refinement = this->refinement();
    if (!refinement)
        return true;
    for (int i = 0; i < refinement->entryCount(); ++i) {
        const int state = refinement->entry(i).state;
        if (state == CouldBeImproved || state == ResumeRequested)
            return false;
    }
    return true;
}

void InksIterationResultPage::dropIterationButton()
{
    m_iterationButton.reset();
    setCustomButton(false, QString());
}

void InksIterationResultPage::requestFinish()
{
    // The flag has to be set before next(), because the wizard validates this page during that
    // call and validatePage asks isCycleDone which way to take.
    m_finishRequested = true;
    if (wizard())
        wizard()->next();
}

void InksIterationResultPage::updateInstructions()
{
    if (!refinement())
        return;
    // Starts from no button each time. The method runs on several occasions for one visit, and a
    // second connection to the same button would request the finish twice per click.
    dropIterationButton();
    const QString next = wizard() ? wizardButtonName(wizard(), QWizard::NextButton) : QString();
    const QString finishCycle = translateToQString("FINISH CYCLE");
    // While inks can still be improved, the next button means another chart and an extra button
    // ends the cycle early. Once none can, the next button itself ends it and the extra one stays
    // away.
    if (!isCycleDone()) {
        setCustomButton(true, finishCycle);
        if (QAbstractButton* button = customButton())
            m_iterationButton = boost::make_shared<ScopedConnection>(
                sigfwd::connect(button, &QAbstractButton::clicked, [this] { requestFinish(); }));
        m_continueText->setText(replaced("TO CONTINUE WITH ANOTHER TEST CHART ITERATION CLICK %1.", next.toStdString())
                                + QLatin1Char('\n') + m_afterContinuingNote);
        m_finaliseText->setText(
            replaced("TO FINALIZE THIS AUTOMATIC REFINEMENT CYCLE CLICK %1.", finishCycle.toStdString()));
    } else {
        m_continueText->setText(replaced("TO FINALIZE THIS AUTOMATIC REFINEMENT CYCLE CLICK %1.", next.toStdString()));
        m_finaliseText->clear();
    }
}

void InksIterationResultPage::setAfterContinuingNote(const QString& note)
{
    m_afterContinuingNote = note;
    // The sentence on display was put together with the old note, so it is built again.
    updateInstructions();
}

void InksIterationResultPage::onShown() { updateInstructions(); }

std::vector<boost::shared_ptr<RefinedInkInfoItem>> InksIterationResultPage::selectedItems() const
{
    std::vector<boost::shared_ptr<RefinedInkInfoItem>> items;
    // The list is sorted and filtered, so the items are taken from the rows and their entryIndex()
    // is used afterwards, not the row number.
    for (const QModelIndex& index : m_list->selectedRows())
        if (auto item = InksRefinementListWidget::itemOf(index))
            items.push_back(item);
    return items;
}

void InksIterationResultPage::showContextMenu()
{
    const auto refinement = this->refinement();
    if (!refinement || refinement->kind() == TintRefinementKind)
        return;
    // An action is enabled if at least one selected ink can take it, so a mixed selection may
    // enable both. changeSelectedInks tests each ink again with the same conditions; the two
    // places have to be changed together.
    bool canPause = false, canContinue = false;
    for (const auto& item : selectedItems()) {
        canPause = canPause || item->state() == CouldBeImproved || item->state() == ResumeRequested;
        canContinue = canContinue || item->isPaused();
    }
    m_pause->setEnabled(canPause);
    m_continue->setEnabled(canContinue);
    PopupMenu menu(this);
    menu.addAction(m_pause);
    menu.addAction(m_continue);
    menu.exec(QCursor::pos());
}

void InksIterationResultPage::pauseSelectedInks() { changeSelectedInks(true); }

void InksIterationResultPage::continueSelectedInks() { changeSelectedInks(false); }

// Applies the change ink by ink. One the library refuses is logged and keeps its state, while the
// others go on. The row's item is given its new state here, since it is not rebuilt from the
// entry, and m_inkStatesChanged records that the iteration may have to be recalculated.
void InksIterationResultPage::changeSelectedInks(bool pause)
{
    const auto refinement = this->refinement();
    for (const auto& item : selectedItems()) {
        const bool applies =
            pause ? item->state() == CouldBeImproved || item->state() == ResumeRequested : item->isPaused();
        if (!refinement || !applies)
            continue;
        const bool done = pause ? refinement->pauseInk(item->entryIndex()) : refinement->resumeInk(item->entryIndex());
        if (done) {
            item->setState(pause ? Paused : ResumeRequested);
            m_inkStatesChanged = true;
        } else {
            logErrorStream() << (pause ? "Could not pause refinement for spot color: "
                                       : "Could not resume refinement for spot color: ")
                             << (item->entry().ink ? item->entry().ink->inkName() : std::string()) << '\n';
        }
    }
    // The items changed without a signal from the list model, so the repaint is asked for
    // directly. The instructions follow, because pausing the last ink that could be improved may
    // complete the cycle.
    m_list->view()->viewport()->update();
    updateInstructions();
}

// Decides what leaving the page means; false keeps the user here. A completed cycle may save a
// report, is finalized and hands its values to the inks. An open one is recalculated if ink states
// were changed and then moves on to the next iteration.
bool InksIterationResultPage::validatePage()
{
    if (m_warning->hasWarning())
        return false;
    const auto refinement = this->refinement();
    if (isCycleDone()) {
        // While a run is being resumed, the pages pass without questions to the user.
        if (!isResuming()) {
            const auto answer = QMessageBox::question(
                this, translateToQString("CHROMAPLAN"), translateToQString("DO YOU WANT TO SAVE A REPORT?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            if (answer == QMessageBox::Cancel)
                return false;
            if (answer == QMessageBox::Yes) {
                bool cancelled = false;
                // Closing the file dialog without a name counts as doing without the report, and
                // the cycle is still finalized. A report that was asked for and failed keeps the
                // page open, so that the user can try again or answer no.
                if (!saveReport(cancelled) && !cancelled) {
                    const QString problem = reportProblem();
                    QMessageBox::warning(this, translateToQString("MESSAGE"),
                                         translateToQString("FAILED TO SAVE REPORT")
                                             + (problem.isEmpty() ? QString() : QLatin1Char(' ') + problem),
                                         QMessageBox::Ok);
                    return false;
                }
            }
        }
        if (refinement) {
            try {
                refinement->finalize();
            } catch (const std::exception& e) {
                m_warning->setWarning(replaced("ERROR FINALIZING REFINEMENT: %1", e.what()));
                return false;
            }
            m_warning->setWarning(QString());
            // The entries are read after finalize() has succeeded, so the values handed over are
            // the final ones. A failure returns earlier and leaves the solid models as they were.
            for (int i = 0; i < refinement->entryCount(); ++i) {
                const InkRefinementEntry& e = refinement->entry(i);
                const auto item = m_data->inkData(e.ink);
                // A tint item has no solid model and is passed over, as is an ink that the
                // wizard's model does not find.
                if (const auto solid = item ? item->solidModel() : nullptr) {
                    // The refined values have to become the current ones first: applyCurrentValues
                    // gets just the option and the measured Lab, and no values of its own.
                    solid->setCurrentValues(ColorValues{e.refinedValues.values, false});
                    solid->applyCurrentValues(RefineSolidModel::AutomaticCycleOption, e.lastLab);
                }
            }
        }
    } else {
        if (regenerateOnContinue() && refinement) {
            // The requests are noted before the undo and made again after it, because undoing the
            // iteration can take them back with the rest. Then the same measurements are processed
            // once more with the new states.
            std::vector<int> pauses, resumes;
            for (int i = 0; i < refinement->entryCount(); ++i) {
                if (refinement->entry(i).state == PauseRequested)
                    pauses.push_back(i);
                else if (refinement->entry(i).state == ResumeRequested)
                    resumes.push_back(i);
            }
            refinement->undoLastIteration();
            for (int i : pauses)
                refinement->pauseInk(i);
            for (int i : resumes)
                refinement->resumeInk(i);
            // The undo may have left the refinement with another chart, so the stored pointer is
            // renewed before its patches are counted and read.
            m_chart = refinement->chart();
            if (!generateOwnRefinements(m_chart ? m_chart->patchCount() : 0))
                return false;
        }
        // Reached after a successful recalculation or when none was needed, so a failed one does
        // not use up an iteration number.
        m_data->setIteration(m_data->iteration() + 1);
    }
    m_iterationButton.reset();
    setCustomButton(false, QString());
    return true;
}

// Going back takes away what processing the measurements added. Without it, coming forward again
// would process the same chart on top of its own result. An error is shown on the page and does
// not leave the method.
void InksIterationResultPage::onCleanedUp()
{
    WizardWithHistoryPage::onCleanedUp();
    setCustomButton(false, QString());
    m_iterationButton.reset();
    try {
        if (const auto refinement = this->refinement())
            refinement->undoLastIteration();
    } catch (const std::exception& e) {
        m_warning->setWarning(replaced("ERROR RESTORING REFINEMENT: %1", e.what()));
    }
}

// Brings the view, its tool and the details into line with the index. The stack is switched before
// the details are asked for, since showSampleDetails and showSelectedInkDetails return at once
// when their view is not the current one.
void InksIterationResultPage::switchView(int index)
{
    if (index == 0) {
        m_showAll->hide();
        m_viewStack->setCurrentWidget(m_measureView);
        m_toolStack->setCurrentWidget(m_pagePanel);
        showSampleDetails(m_measureView->selectedSample());
    } else if (index == 1) {
        m_showAll->setVisible(InksRefinementListWidget::needsEllipsis(refinement()));
        m_viewStack->setCurrentWidget(m_list);
        m_toolStack->setCurrentWidget(m_search);
        showSelectedInkDetails();
    }
    if (index >= 0 && index < m_viewStack->count())
        m_viewStack->setCurrentIndex(index);
}

void InksIterationResultPage::showSampleDetails(int sample)
{
    // Hover signals of the measurement view are ignored while the list is shown, as they would
    // overwrite the details of the selected ink.
    if (m_viewStack->currentWidget() != m_measureView)
        return;
    m_details->showPatch(m_chart, refinement(), sample);
}

void InksIterationResultPage::showSelectedInkDetails()
{
    if (m_viewStack->currentWidget() != m_list)
        return;
    const auto items = selectedItems();
    if (items.empty()) {
        m_details->clear();
        return;
    }
    // With several inks selected, the details show the first of them.
    m_details->showEntry(refinement(), items.front()->entryIndex());
}

void InksIterationResultPage::showAllColumns(bool on)
{
    // The columns are rebuilt by setRefinement, so the mode has to be set before it. The rebuild
    // also empties the search and moves the selection to the first row.
    m_list->setCompact(!on);
    m_list->setRefinement(refinement());
}

// ---- report and verification files -------------------------------------------------

bool InksIterationResultPage::saveReport(bool& cancelled)
{
    // Filled in only when the file itself cannot be written. After other failures it stays empty
    // and validatePage shows its general message alone.
    m_reportProblem.clear();
    const auto refinement = this->refinement();
    // The name is encoded before the folder is put in front of it; done afterwards, the encoding
    // could also change the folder's separators.
    QString defaultName = QString::fromUtf8(encodeIllegalFileNameCharacters(m_data->reportFileName()).c_str());
    // A bare name would be proposed in the folder the program was started
    // from; the report goes beside the run's logs.
    std::string why;
    const std::string logs = loggingFolder(&why);
    if (!logs.empty())
        defaultName = QDir(QString::fromStdString(logs)).filePath(defaultName);
    const QString path = getSaveFileNameWithValidName(this, translateToQString("SAVE REPORT"), defaultName,
                                                      translateToQString("TEXT FILES (*.txt)"), nullptr, {});
    if (path.isEmpty()) {
        cancelled = true;
        return false;
    }
    cancelled = false;
    if (!refinement)
        return false;
    // Off unless the setting is present. The verification files are an extra: an error there is
    // logged and the report is still written.
    if (QSettings().value(QStringLiteral("RSCSaveReportVerificationCharts"), false).toBool()) {
        try {
            saveVerificationCharts(path.toUtf8().toStdString());
        } catch (const std::exception& e) {
            logErrorStream() << "Failed to save report verification charts: " << e.what() << '\n';
        }
    }
    // The report is first built in memory, so an exception or a stream error in writeReport ends
    // the method before the chosen file is touched.
    std::ostringstream out(std::ios::out | std::ios::binary);
    try {
        refinement->writeReport(out);
    } catch (const std::exception&) {
        return false;
    }
    if (!out)
        return false;
    // Written beside the file and renamed over it: a report that cannot be
    // written leaves no half a file, nor takes the place of an earlier one.
    // The flush is checked on its own: the commit does not see a write that
    // fails only when the buffer goes out (a full disk).
    const std::string text = out.str();
    QSaveFile file(path);
    // The steps are joined with &&, so commit() runs only after open, a complete write and the
    // flush have succeeded. A write of fewer bytes than asked for counts as a failure.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(text.data(), qint64(text.size())) == qint64(text.size()) && file.flush()
                         && file.commit();
    if (!written) {
        const QFileInfo info(path);
        m_reportProblem = translateToQString("THE FILE %1 COULD NOT BE WRITTEN IN THE FOLDER %2 (%3).")
                              .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), file.errorString());
        file.cancelWriting();
    }
    return written;
}

// Divides the entries among pages of at most maxRows * maxColumns and picks a grid for each. With
// 25 entries, 4 rows and 5 columns, the first page is a full 4 by 5. Five are left: one row would
// need 5 columns, which is not below 5, so k becomes 2 and the page is 2 by 3. No entries give no
// pages.
std::vector<VerificationPage> verificationPages(int entries, int maxRows, int maxColumns)
{
    std::vector<VerificationPage> pages;
    // Both limits are raised to at least 1. A product of 0 would leave the loop below without
    // progress.
    const int perPage = std::max(maxRows, 1) * std::max(maxColumns, 1);
    for (int first = 0; first < entries; first += perPage) {
        VerificationPage page;
        page.first = first;
        page.count = std::min(perPage, entries - first);
        if (page.count == perPage) {
            page.rows = std::max(maxRows, 1);
            page.columns = std::max(maxColumns, 1);
        } else {
            // The fewest rows whose columns stay strictly below the maximum;
            // with a single allowed column the page is one column of rows.
            int k = 1;
            while (k < page.count && (page.count + k - 1) / k >= maxColumns)
                ++k;
            page.rows = k;
            // Rounds up, so the grid has room for each entry: 5 entries in 2 rows give (5 + 1) / 2
            // = 3 columns and one cell left over.
            page.columns = (page.count + k - 1) / k;
        }
        pages.push_back(page);
    }
    return pages;
}

namespace {

// CGATS text of samples with names, device values (percent) and Lab, with
// the page's layout in its header.
std::string verificationCgats(const std::vector<std::string>& names, const std::vector<std::vector<double>>& device,
                              const std::vector<std::vector<double>>& labs, int channels, int rows, int columns)
{
    std::ostringstream text;
    text << "CGATS.17\nORIGINATOR\t\"Refine inks report\"\n";
    text << "NUMBER_OF_ROWS\t" << rows << "\nNUMBER_OF_COLUMNS\t" << columns << "\n";
    // Counts the sample number, the name if there are names, the channels and three for Lab. With
    // names, 4 channels and Lab that is 1 + 1 + 4 + 3 = 9. The number has to match the columns
    // written in the format section and in each data row.
    text << "NUMBER_OF_FIELDS\t" << (1 + (names.empty() ? 0 : 1) + channels + (labs.empty() ? 0 : 3)) << "\n";
    text << "BEGIN_DATA_FORMAT\nSAMPLE_ID";
    if (!names.empty())
        text << "\tSAMPLE_NAME";
    for (int c = 0; c < channels; ++c)
        text << "\tCHANNEL_" << (c + 1);
    if (!labs.empty())
        text << "\tLAB_L\tLAB_A\tLAB_B";
    text << "\nEND_DATA_FORMAT\nNUMBER_OF_SETS\t" << device.size() << "\nBEGIN_DATA\n";
    for (std::size_t i = 0; i < device.size(); ++i) {
        text << (i + 1);
        // The names, like the Lab rows further down, are either missing altogether or as many as
        // the device rows; both are indexed with the device row's number without a further check.
        if (!names.empty()) {
            std::string name = names[i];
            // Names are written between double quotes, so a double quote inside one would end the
            // field early. It becomes a single quote.
            std::replace(name.begin(), name.end(), '"', '\'');
            text << "\t\"" << name << '"';
        }
        // A row with too few values is filled with 0, as the number of columns is fixed by the
        // header.
        for (int c = 0; c < channels; ++c)
            text << '\t' << formatDoubleC(std::size_t(c) < device[i].size() ? device[i][std::size_t(c)] : 0.0, 4, 0);
        if (!labs.empty())
            for (std::size_t k = 0; k < 3; ++k)
                text << '\t' << formatDoubleC(k < labs[i].size() ? labs[i][k] : 0.0, 4, 0);
        text << '\n';
    }
    text << "END_DATA\n";
    return text.str();
}

void saveText(const std::string& path, const std::string& text)
{
    std::ofstream out(std::filesystem::u8path(path), std::ios::out | std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still in the buffer. The stream is tested after that, so an error
    // in this last write is noticed too.
    out.close();
    if (!out)
        throw std::runtime_error("Failed to save cgats");
}

} // namespace

void InksIterationResultPage::writeVerificationChart(const std::vector<std::vector<double>>& percentValues,
                                                     const std::string& folder, const std::string& name)
{
    const auto strategy = this->strategy();
    const ChartDescription description(Measure::Meter::instance()->meterType(), m_data->printDeviceInfo(),
                                       strategy ? strategy->inkSetNumber() : -1, std::string(),
                                       "Refine Spot Colors Report Verification Chart", name, false, false);
    // The chart carries one channel per ink of the strategy's profile.
    const auto profile = strategy ? strategy->effectiveProfile() : nullptr;
    // A negative count is raised to 0 before the cast, which would otherwise make it a huge size.
    // With 0 inks no chart is made and the method throws.
    const std::size_t inks = profile ? std::size_t(std::max(profile->numInks(), 0)) : 0;
    std::vector<std::vector<double>> values = percentValues;
    // Brings each row to exactly one value per ink: missing ones become 0 and surplus ones are cut
    // off.
    for (auto& row : values)
        row.resize(inks, 0.0);
    std::string error;
    const auto cgats = inks ? makePatchCgats(values, {}) : nullptr;
    const auto chart = cgats ? description.createInstance(ChartCgatsPair(cgats, nullptr), &error) : nullptr;
    if (!chart) {
        logErrorStream() << "Verification chart " << name << ": " << error << '\n';
        throw std::runtime_error("Failed to create chart");
    }
    // An empty result is the sign of failure. The reason is logged here, while the exception
    // carries a general text for the caller's log.
    if (chart->write(folder, name, &error).empty()) {
        logErrorStream() << "Verification chart " << name << ": " << error << '\n';
        throw std::runtime_error("Failed to write chart");
    }
}

// Writes three families of files beside the report: the starting values with the first
// measurement, the refined values with the last one, and the target colours. An exception ends the
// work at once, and files written before it stay in the folder.
void InksIterationResultPage::saveVerificationCharts(const std::string& reportPath)
{
    const auto refinement = this->refinement();
    if (!refinement)
        throw std::runtime_error("Failed to create cgats");
    const std::string folder = std::filesystem::path(reportPath).parent_path().string();
    const int n = refinement->entryCount();
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        const auto& ink = refinement->entry(i).ink;
        names.push_back(ink ? ink->bookName() + ", " + ink->inkName() : std::string());
    }
    // The first entry sets the number of channels for the files; percent() brings the other
    // entries to the same length.
    const int channels = n > 0 ? int(refinement->entry(0).startValues.values.size()) : 0;
    const auto device = m_data->printDeviceInfo();
    const std::pair<double, double> size = device
                                               ? std::pair<double, double>(device->printWidth(), device->printHeight())
                                               : std::pair<double, double>(-1, -1);
    // The layout tells how many rows and columns the instrument and the paper allow for n patches.
    // Without a print device both sizes are passed as -1.
    const MeasureChartLayout layout(Measure::Meter::instance()->meterType(), n, size.first, size.second, false, 0.0,
                                    0.0);
    const auto pages = verificationPages(n, layout.rows(), layout.columns());
    // Turns fractions into percent with exactly count values: 0.2 and 0.5 with a count of 4 become
    // 20, 50, 0, 0.
    const auto percent = [](const ColorValues& values, int count) {
        std::vector<double> out(std::size_t(std::max(count, 0)), 0.0);
        for (std::size_t c = 0; c < out.size() && c < values.values.size(); ++c)
            out[c] = values.values[c] * 100.0;
        return out;
    };
    // Writes the files of one family, page by page, with the page number from 1 in the name: base
    // "refinedSamples" gives "refinedSamples_p1.txt" for the first page. Kind picks the values and
    // the Lab: 0 the start, 1 the refined result, anything else the target.
    const auto family = [&](const std::string& base, int kind) {
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const VerificationPage& page = pages[p];
            std::vector<std::string> pageNames;
            std::vector<std::vector<double>> values, labs;
            for (int j = 0; j < page.count; ++j) {
                const InkRefinementEntry& e = refinement->entry(page.first + j);
                pageNames.push_back(names[std::size_t(page.first + j)]);
                if (kind == 0) {
                    values.push_back(percent(e.startValues, channels));
                    labs.push_back(e.firstLab.values);
                } else if (kind == 1) {
                    values.push_back(percent(e.refinedValues, channels));
                    labs.push_back(e.lastLab.values);
                } else {
                    // Target colours have no device values. Four channels of 0 stand in their
                    // place, whatever the number of channels, and the call below passes the same 4
                    // for the header.
                    values.push_back(std::vector<double>(4, 0.0));
                    labs.push_back(e.targetLab.values);
                }
            }
            const std::string pageBase = appendPath(folder, base) + "_p" + std::to_string(p + 1);
            saveText(pageBase + ".txt",
                     verificationCgats(pageNames, values, labs, kind == 2 ? 4 : channels, page.rows, page.columns));
            // The target file is a list of Lab values, so there is nothing to print and no chart
            // follows.
            if (kind == 2)
                continue;
            // The printable chart: the grid filled down the columns, the
            // cells left over at no ink.
            std::vector<std::vector<double>> grid(std::size_t(page.rows * page.columns),
                                                  std::vector<double>(std::size_t(channels), 0.0));
            for (int j = 0; j < page.count; ++j) {
                // Entries run down the columns, while the grid vector is stored row by row. On a
                // page of 2 rows and 3 columns, entry 3 falls in column 1 and row 1, which is cell
                // 1 * 3 + 1 = 4.
                const int column = j / page.rows, row = j % page.rows;
                grid[std::size_t(row * page.columns + column)] = values[std::size_t(j)];
            }
            writeVerificationChart(grid, folder, base + "_p" + std::to_string(p + 1));
        }
    };
    family("initialSamples", 0);
    family("refinedSamples", 1);
    family("spotLabValues", 2);
}
