// The relinearization ink list and curve entries of the result page and
// the report's details.
#include "Proofers/LinearizationInkList.h"

#include "Proofers/RelinearizationCurves.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/Style.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"

#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueKernelShared/Cgats.h"

#include <QCheckBox>
#include <QPainter>
#include <QPixmap>

#include <boost/make_shared.hpp>

#include <array>
#include <cmath>

namespace {

// Null for an invalid index and for a list item of another type, which the dynamic_cast turns
// away; the column delegates below test for it before reading the row. The pointer is borrowed,
// not owned.
InkLinearizationDataItem* rowAt(const QModelIndex& index)
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return nullptr;
    return dynamic_cast<InkLinearizationDataItem*>(itemModelFromIndex(index).get());
}

InkLinearizationDataItem* rowAt(const AbstractListModel& rows, int row)
{
    return dynamic_cast<InkLinearizationDataItem*>(rows.rawItemAt(row));
}

QColor labColour(const double* lab)
{
    double rgb[3] = {0, 0, 0};
    ColorLibraryContext::instance().labToRgb(lab, rgb, 1);
    // The cast truncates, so the factor just under 256 gives the 256 levels equal shares and still
    // keeps 1.0 in range: 1.0 becomes 255, where a factor of 256 would give 256, which QColor
    // rejects.
    return QColor(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999), 255);
}

QString labText(const double* lab)
{
    return formatDouble(lab[0], 1, 0) + ", " + formatDouble(lab[1], 1, 0) + "," + formatDouble(lab[2], 1, 0);
}

const std::vector<double>& curveOf(const InkCurves& curves, std::size_t ink)
{
    // Static, so that a reference can be returned for an ink past the end of the curves; such an
    // ink then counts as having an empty curve.
    static const std::vector<double> none;
    return ink < curves.size() ? curves[ink] : none;
}

} // namespace

// Gives translation keys, not shown text; the state column translates them when it draws. The -1
// that makeInkRows passes for an ink without a state ends in the default case.
std::string linearizationStateKey(int state)
{
    switch (state) {
    case 0: return "ERROR";
    case 1: return "ON TARGET";
    case 2: return "CORRECTED";
    case 3: return "DENSITY ERROR";
    case 4: return "HUE SHIFT";
    default: return "INVALID LINEARIZATION STATE";
    }
}

std::uint32_t dotGainPosition(const std::vector<double>& curve)
{
    // Starts above any distance a percentage can have from 50, so the first point of such a curve
    // is always taken.
    double best = 10000;
    std::uint32_t position = 0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double distance = std::fabs(curve[i] - 50.0);
        // The strict comparison keeps the first of equal distances: for 0, 30, 48, 52, 100 the
        // distances are 50, 20, 2, 2, 50, and the result is index 2.
        if (distance < best) {
            best = distance;
            position = std::uint32_t(i);
        }
    }
    return position;
}

QColor inkCurveColour(const boost::shared_ptr<InkModel>& ink, int kind)
{
    // A missing ink is drawn black. Black stays black under darker and lighter, so its three kinds
    // of curve share one colour.
    const std::array<double, 3> rgb = ink ? ink->rgb() : std::array<double, 3>{0, 0, 0};
    const QColor colour(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), 255);
    // Qt's factors are percentages of the brightness: 350 divides it by 3.5, and 250 below
    // multiplies it by 2.5. Kind 0, the measured points, keeps the ink's own colour.
    if (kind == 1)
        return colour.darker(350);
    if (kind == 2)
        return colour.lighter(250);
    return colour;
}

// The profile and the chart are looked up independently, so either may be missing. A lookup that
// fails leaves the item's Lab and its unknown flag as they were.
void setItemColours(InkLinearizationDataItem& item, const boost::shared_ptr<ProfileModel>& profile, const TCgats* chart,
                    int channel)
{
    if (profile && profile->handle()) {
        const int n = profile->numInks();
        // The profile's device values run opposite to the chart's: 1.0 is no ink and 0.0 is solid.
        // Channel 1 of 4 is asked for as 1, 0, 1, 1 here but searched as 0, 100, 0, 0 in the
        // chart. Channel -1 changes no entry, which leaves bare paper in both.
        std::vector<double> device(std::size_t(n > 0 ? n : 0), 1.0);
        if (channel >= 0 && channel < n)
            device[std::size_t(channel)] = 0.0;
        double lab[3] = {0, 0, 0};
        if (!device.empty() && TCMS_ProcToLAB(profile->handle(), device.data(), 1, lab, nullptr) == 0) {
            std::copy(lab, lab + 3, item.profileLab);
            item.profileLabUnknown = false;
        }
    }
    if (!chart || chart->GetErrorCode() != 0)
        return;
    const int m = chart->GetNrProcessColors(0);
    std::vector<double> target(std::size_t(m), 0.0);
    if (channel >= 0 && channel < m)
        target[std::size_t(channel)] = 100.0;
    std::vector<double> values(std::size_t(m), 0.0);
    for (int sample = 0; sample < chart->GetNrSamples(0); ++sample) {
        // The match is exact, without a tolerance, so a patch of 99.9 is passed over. The buffer
        // must hold one value per process colour of the chart.
        if (chart->GetCoordinates(0, sample, values.data()) != 0 || values != target)
            continue;
        double lab[3];
        if (chart->GetLab(0, sample, lab) == 0) {
            std::copy(lab, lab + 3, item.measuredLab);
            item.measuredLabUnknown = false;
        }
        // The search ends at the first matching patch even when its Lab could not be read; later
        // duplicates of the patch are not tried.
        return;
    }
}

// The position of an entry is its identity: ink i's curve of a kind lies at 3 * i + kind, and
// showInkCurves and showAllInkCurves address the display by that number. The old curve of ink 2 is
// entry 8.
std::vector<CurveEntry> makeInkCurveEntries(const std::vector<boost::shared_ptr<InkModel>>& inks,
                                            const InkCurves& measured, const InkCurves& correction,
                                            const InkCurves& old, const bool shown[3])
{
    std::vector<CurveEntry> entries;
    for (std::size_t i = 0; i < inks.size(); ++i) {
        const InkCurves* curves[3] = {&measured, &correction, &old};
        for (int kind = 0; kind < 3; ++kind) {
            CurveEntry entry;
            // A missing curve still gets its entry, with no values; skipping it would shift the
            // numbers of all entries after it.
            entry.values = curveOf(*curves[kind], i);
            entry.name = inks[i] ? inks[i]->name() : std::string();
            entry.kind = kind;
            entry.visible = shown[kind];
            entry.colour = inkCurveColour(inks[i], kind);
            // Measured values stay separate points; the correction and old curves are drawn as
            // lines.
            entry.connected = kind != 0;
            entries.push_back(entry);
        }
    }
    return entries;
}

// The row order is relied on elsewhere: the substrate is row 0 and ink i is row i + 1, which is
// how the curve functions find an ink's selection flag.
std::vector<ItemModelPtr> makeInkRows(const std::vector<boost::shared_ptr<InkModel>>& inks, const InkCurves& correction,
                                      const InkCurves& old, const std::vector<int>& states, int substrateState,
                                      const boost::shared_ptr<ProfileModel>& profile, const TCgats* chart)
{
    std::vector<ItemModelPtr> rows;
    // The name doubles as a marker: the select column compares it with "SUBSTRATE" to leave out
    // the check box. The paper has no curve, so both dot gains are 0.
    auto substrate =
        boost::make_shared<InkLinearizationDataItem>("SUBSTRATE", 0, linearizationStateKey(substrateState), true, 0);
    setItemColours(*substrate, profile, chart, -1);
    rows.push_back(substrate);
    for (std::size_t i = 0; i < inks.size(); ++i) {
        // A session that gives fewer states than inks leaves the rest unjudged.
        const int state = i < states.size() ? states[i] : -1;
        auto row = boost::make_shared<InkLinearizationDataItem>(
            inks[i] ? inks[i]->displayName() : std::string(), dotGainPosition(curveOf(correction, i)),
            linearizationStateKey(state), true, old.empty() ? 0 : dotGainPosition(curveOf(old, i)));
        setItemColours(*row, profile, chart, int(i));
        rows.push_back(row);
    }
    return rows;
}

// Select and name must stay columns 0 and 1, since makeInkListView puts the check-box header on
// section 0 and sorts by section 1. The state column moves from 4 to 3 when the old dot gain is
// left out.
std::vector<boost::shared_ptr<ColumnDelegate>> linearizationColumns(bool withOldDotGain, bool withState)
{
    ListQtModel::Columns columns;
    columns.emplace_back(new LinearizationInkSelectColumnDelegate);
    columns.emplace_back(new LinearizationInkNameColumnDelegate);
    columns.emplace_back(new LinearizationInkValueColumnDelegate(false));
    if (withOldDotGain)
        columns.emplace_back(new LinearizationInkValueColumnDelegate(true));
    if (withState)
        columns.emplace_back(new LinearizationInkStateColumnDelegate);
    return columns;
}

// The caller must pass a place for the header pointer, as it is written without a test. The header
// is a child of the view and is deleted with it.
ListView* makeInkListView(QWidget* parent, const boost::shared_ptr<ListQtModel>& model, ExtendedHeaderView** header)
{
    auto* view = new ListView(parent);
    view->setModel(model);
    view->setFrameStyle(QFrame::Box);
    auto* h = new ExtendedHeaderView(Qt::Horizontal, view);
    view->setHorizontalHeader(h);
    h->setSectionsClickable(true);
    h->setSectionDecoration(0, ExtendedHeaderView::CheckBoxDecoration);
    view->setSortIndicator(1, Qt::AscendingOrder);
    view->setPointingCursorEnabled(true);
    *header = h;
    return view;
}

void selectFirstInkRow(ListView& view, ListQtModel& model)
{
    // The view shows the sorted proxy, so the substrate's source row 0 may be displayed further
    // down; its index has to be mapped before it can be selected. An empty list gives an invalid
    // index and selects nothing.
    const QModelIndex first = view.proxy()->mapFromSource(model.index(0, 0));
    if (first.isValid())
        view.selectionModel()->setCurrentIndex(first, QItemSelectionModel::Select | QItemSelectionModel::Current
                                                          | QItemSelectionModel::Rows);
}

// Updates one kind only, for when a single box is switched; the other kinds keep their visibility.
void showInkCurves(const AbstractListModel& rows, RelinearizationCurveDisplayWidget& display, int kind, bool checked,
                   int inkCount)
{
    for (int i = 0; i < inkCount; ++i) {
        // Ink 2 is read from list row 3, past the substrate, and its correction curve is display
        // entry 7. An ink without a row is skipped and its curve keeps its current visibility.
        const InkLinearizationDataItem* row = i + 1 < rows.count() ? rowAt(rows, i + 1) : nullptr;
        if (row)
            display.setCurveVisible(3 * i + kind, row->selected && checked);
    }
    display.update();
}

// The boxes must come in kind order: measured, correction, old. The number of inks is taken from
// the rows here, and a row that is no ink item has its three curves hidden.
void showAllInkCurves(const AbstractListModel& rows, RelinearizationCurveDisplayWidget& display,
                      QCheckBox* const boxes[3])
{
    for (int r = 1; r < rows.count(); ++r) {
        const InkLinearizationDataItem* row = rowAt(rows, r);
        for (int kind = 0; kind < 3; ++kind)
            display.setCurveVisible(3 * (r - 1) + kind, row && row->selected && boxes[kind]->isChecked());
    }
    display.update();
}

void selectAllInks(AbstractListModel& rows, bool checked)
{
    // Only the flags change here; the display follows once showAllInkCurves is called.
    for (int r = 1; r < rows.count(); ++r)
        if (InkLinearizationDataItem* row = rowAt(rows, r))
            row->selected = checked;
    rows.changed(0, rows.count());
}

// --- columns -------------------------------------------------------------------

LinearizationInkSelectColumnDelegate::LinearizationInkSelectColumnDelegate()
{
    setWidth(40);
    setResizeMode(2);
    setUserCheckable(true);
}

void LinearizationInkSelectColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    ColumnDelegate::flags(index, flags);
}

// Writes the tick straight into the list item, where the curve functions read it. Other roles are
// refused with false, and a value other than Qt::Checked, a partial check included, clears the
// flag.
bool LinearizationInkSelectColumnDelegate::setData(QAbstractItemModel*, const QModelIndex& index, const QVariant& value,
                                                   int role)
{
    InkLinearizationDataItem* row = rowAt(index);
    if (role != Qt::CheckStateRole || !row)
        return false;
    row->selected = value.toInt() == Qt::Checked;
    return true;
}

QVariant LinearizationInkSelectColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkLinearizationDataItem* row = rowAt(index);
    // An empty variant for the check state makes Qt draw no box at all, which keeps the substrate
    // from being ticked by the user.
    if (!row || role != Qt::CheckStateRole || row->name == "SUBSTRATE")
        return QVariant();
    return int(row->selected ? Qt::Checked : Qt::Unchecked);
}

// Gives 1 only when the left row is unselected and the right one selected; equal, reversed and
// missing rows all give 0. The other columns' comparisons follow the same "left is less" pattern.
int LinearizationInkSelectColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const InkLinearizationDataItem* a = rowAt(left);
    const InkLinearizationDataItem* b = rowAt(right);
    return a && b && !a->selected && b->selected ? 1 : 0;
}

LinearizationInkNameColumnDelegate::LinearizationInkNameColumnDelegate()
{
    setTitle(translateToQString("INK"));
    setWidth(124);
    setResizeMode(2);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant LinearizationInkNameColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkLinearizationDataItem* row = rowAt(index);
    if (!row)
        return ColumnDelegate::defaultData(index, role);
    if (role == Qt::DisplayRole)
        return translateToQString(row->name);
    if (role == Qt::DecorationRole) {
        // Without a profile colour there is nothing to compare with, so the blank icon stands in
        // for the whole swatch.
        if (row->profileLabUnknown)
            return emptyIconPixmap();
        // The left half takes the profile's colour and the right half the measured one, so a shift
        // shows as an edge in the middle. The two fills cover the whole pixmap, which starts with
        // undefined content.
        QPixmap swatch(32, 16);
        QPainter painter(&swatch);
        painter.fillRect(0, 0, 16, 16, labColour(row->profileLab));
        painter.fillRect(16, 0, 16, 16, labColour(row->measuredLab));
        return swatch;
    }
    if (role == Qt::ToolTipRole) {
        QString text;
        // The profile line is left out when its Lab is unknown, and the tooltip then starts with
        // the measured line.
        if (!row->profileLabUnknown)
            text = translateToQString("PROFILE LAB: %1").arg(labText(row->profileLab), 0, QChar(' ')) + "\n";
        return text + translateToQString("MEASURED LAB: %1").arg(labText(row->measuredLab), 0, QChar(' '));
    }
    return ColumnDelegate::defaultData(index, role);
}

int LinearizationInkNameColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const InkLinearizationDataItem* a = rowAt(left);
    const InkLinearizationDataItem* b = rowAt(right);
    // Sorts by the stored key, not the translated text on screen, and by character code, so
    // capitals come before small letters. The substrate is sorted in among the inks.
    return a && b && a->name < b->name ? 1 : 0;
}

LinearizationInkValueColumnDelegate::LinearizationInkValueColumnDelegate(bool old) : m_old(old)
{
    setTitle(translateToQString(old ? "OLD DOT GAIN" : "DOT GAIN"));
    setWidth(87);
    setResizeMode(2);
}

QVariant LinearizationInkValueColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkLinearizationDataItem* row = rowAt(index);
    if (!row || role != Qt::DisplayRole)
        return ColumnDelegate::defaultData(index, role);
    // Row 0 is taken as the substrate; its stored 0 would otherwise read as a position on a curve.
    if (index.row() == 0)
        return translateToQString("N/A");
    // The number is the index of the curve point nearest to 50, not a percentage. The old column
    // also shows 0 for inks when there are no old curves.
    return QString::number(m_old ? row->oldDotGain : row->dotGain);
}

// Compares the stored numbers, so the substrate sorts as 0 although the column shows "N/A" for it.
int LinearizationInkValueColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const InkLinearizationDataItem* a = rowAt(left);
    const InkLinearizationDataItem* b = rowAt(right);
    if (!a || !b)
        return 0;
    return (m_old ? a->oldDotGain < b->oldDotGain : a->dotGain < b->dotGain) ? 1 : 0;
}

LinearizationInkStateColumnDelegate::LinearizationInkStateColumnDelegate()
{
    setTitle(translateToQString("STATUS"));
    setWidth(87);
    setResizeMode(2);
}

QVariant LinearizationInkStateColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const InkLinearizationDataItem* row = rowAt(index);
    if (!row || role != Qt::DisplayRole)
        return ColumnDelegate::defaultData(index, role);
    return translateToQString(row->stateKey);
}

int LinearizationInkStateColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const InkLinearizationDataItem* a = rowAt(left);
    const InkLinearizationDataItem* b = rowAt(right);
    // The order is that of the untranslated keys, not of severity: "CORRECTED", "DENSITY ERROR",
    // "ERROR", "HUE SHIFT", the invalid state, then "ON TARGET".
    return a && b && a->stateKey < b->stateKey ? 1 : 0;
}
