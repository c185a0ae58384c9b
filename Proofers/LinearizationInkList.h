// The ink list and curves shared by the relinearization result page and the
// relinearization details of the report: the four columns of the list, its
// rows (substrate first, then one per ink), the curve entries of every ink
// (measured points, correction curve, old correction curve) and which of
// them show for the selected inks and switched-on kinds.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemLists.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class AbstractListModel;
class ExtendedHeaderView;
class InkLinearizationDataItem;
class InkModel;
class ListQtModel;
class ListView;
class ProfileModel;
class QCheckBox;
class QWidget;
class RelinearizationCurveDisplayWidget;
class TCgats;
struct CurveEntry;

using InkCurves = std::vector<std::vector<double>>;

// 0 "ERROR", 1 "ON TARGET", 2 "CORRECTED", 3 "DENSITY ERROR", 4 "HUE SHIFT",
// else "INVALID LINEARIZATION STATE".
std::string linearizationStateKey(int state);
// The index of the value nearest to 50 (the first of equal distances); 0
// for an empty curve.
std::uint32_t dotGainPosition(const std::vector<double>& curve);
// The ink's display colour; correction curves darker, old ones lighter.
QColor inkCurveColour(const boost::shared_ptr<InkModel>& ink, int kind);
// The profile's Lab of the channel's solid (the paper for -1) and the first
// chart patch with exactly 100 in that channel and 0 in the others.
void setItemColours(InkLinearizationDataItem& item, const boost::shared_ptr<ProfileModel>& profile, const TCgats* chart,
                    int channel);

// Three entries per ink, in ink order; kinds whose box is checked show.
std::vector<CurveEntry> makeInkCurveEntries(const std::vector<boost::shared_ptr<InkModel>>& inks,
                                            const InkCurves& measured, const InkCurves& correction,
                                            const InkCurves& old, const bool shown[3]);
// The substrate row and one row per ink, all selected.
std::vector<ItemModelPtr> makeInkRows(const std::vector<boost::shared_ptr<InkModel>>& inks, const InkCurves& correction,
                                      const InkCurves& old, const std::vector<int>& states, int substrateState,
                                      const boost::shared_ptr<ProfileModel>& profile, const TCgats* chart);
std::vector<boost::shared_ptr<ColumnDelegate>> linearizationColumns(bool withOldDotGain, bool withState);

// A list view over the model with the check-box header on the select
// column, sorted by name.
ListView* makeInkListView(QWidget* parent, const boost::shared_ptr<ListQtModel>& model, ExtendedHeaderView** header);

// Makes the substrate row (the list's first) current and selected.
void selectFirstInkRow(ListView& view, ListQtModel& model);

// Ink i of inkCount shows its entry of the kind while list row i + 1 is
// selected and the box is checked.
void showInkCurves(const AbstractListModel& rows, RelinearizationCurveDisplayWidget& display, int kind, bool checked,
                   int inkCount);
void showAllInkCurves(const AbstractListModel& rows, RelinearizationCurveDisplayWidget& display,
                      QCheckBox* const boxes[3]);
// Every ink row; the substrate keeps its flag.
void selectAllInks(AbstractListModel& rows, bool checked);

class LinearizationInkSelectColumnDelegate : public ColumnDelegate
{
public:
    LinearizationInkSelectColumnDelegate();
    void flags(const QModelIndex& index, Qt::ItemFlags& flags) const override;
    bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class LinearizationInkNameColumnDelegate : public ColumnDelegate
{
public:
    LinearizationInkNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class LinearizationInkValueColumnDelegate : public ColumnDelegate
{
public:
    explicit LinearizationInkValueColumnDelegate(bool old);
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool m_old;
};

class LinearizationInkStateColumnDelegate : public ColumnDelegate
{
public:
    LinearizationInkStateColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};
