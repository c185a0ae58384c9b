// The list of a strategy's dot-gain simulation curves: the "<ALL INKS>" row
// with the default curve, then one row per ink with its own curve; its
// model, three column kinds, and the view that takes dropped inks (new
// rows) and curves (a row's new curve). The view never writes the strategy.
#pragma once

#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class CurveModel;
class InkModel;
class StrategyModel;

class InkCurveItem : public ItemModel
{
public:
    boost::signals2::signal<void()> changed;

    // No ink, the linear curve: the default row of a new list.
    InkCurveItem();
    // The default row.
    explicit InkCurveItem(const boost::shared_ptr<CurveModel>& curve);
    InkCurveItem(const boost::shared_ptr<InkModel>& ink, const boost::shared_ptr<CurveModel>& curve);
    ~InkCurveItem() override;

    boost::shared_ptr<InkModel> ink() const { return m_ink; }
    boost::shared_ptr<CurveModel> curve() const { return m_curve; }
    void setInk(const boost::shared_ptr<InkModel>& ink);
    void setCurve(const boost::shared_ptr<CurveModel>& curve);

    void watchChanges(boost::function<void(const ItemModel*)> notify,
                      boost::signals2::scoped_connection* connection) override;

private:
    boost::shared_ptr<InkModel> m_ink;
    boost::shared_ptr<CurveModel> m_curve;
};
using InkCurveItemPtr = boost::shared_ptr<InkCurveItem>;

class InkCurvesListModel : public ListQtModel
{
public:
    // The three columns and the default row.
    InkCurvesListModel();
    ~InkCurvesListModel() override;
    // The default row first, then the ink-based curves in the strategy's
    // order; a null strategy empties the list.
    void load(const boost::shared_ptr<StrategyModel>& strategy);
    std::vector<boost::shared_ptr<InkModel>> inks() const;
    InkCurveItemPtr curveItemAt(int row) const;
    // A missing curve shows the warning icon in the CURVE column.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
using InkCurvesListModelPtr = boost::shared_ptr<InkCurvesListModel>;

// The default row first, then the ink names ignoring case.
bool inkCurvesLessThan(const QModelIndex& left, const QModelIndex& right);

class ApplyOnColumnDelegate : public ColumnDelegate
{
public:
    ApplyOnColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    std::vector<HotSpotInfo> clickAreas(const QModelIndex& index) const override;
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;
};

// In a namespace of its own: the wizards' ink lists have an ink-book column
// of the same name.
namespace InkCurves {
class InkBookColumnDelegate : public ColumnDelegate
{
public:
    InkBookColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;
};
} // namespace InkCurves

class CurveColumnDelegate : public ColumnDelegate
{
public:
    CurveColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;
};

class InkCurvesListView : public ListView
{
public:
    boost::signals2::signal<void(QModelIndex)> applyOnActivated;
    boost::signals2::signal<void(QModelIndex)> curveActivated;
    boost::signals2::signal<void(const std::vector<boost::shared_ptr<InkModel>>&)> inksDropped;
    boost::signals2::signal<void(const QModelIndex&, const boost::shared_ptr<CurveModel>&)> curveDropped;

    explicit InkCurvesListView(QWidget* parent = nullptr);
    ~InkCurvesListView() override;

    void setModel(const InkCurvesListModelPtr& model);
    InkCurvesListModelPtr curvesModel() const { return m_model; }
    bool readOnly = false;

    void onDoubleClicked(const QModelIndex& index);
    void onHotSpotClicked(const QModelIndex& index, const HotSpotInfo& hotSpot);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The dragged inks that have no row yet, in key order.
    std::vector<boost::shared_ptr<InkModel>> newInks(const QMimeData* data) const;
    // The curve of a drag of exactly one curve.
    boost::shared_ptr<CurveModel> draggedCurve(const QMimeData* data) const;

    bool m_curveDragActive = false;
    InkCurvesListModelPtr m_model;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
