// Two views of one dot-gain curve that edit nothing: the graph over a fixed
// grid, which takes a curve dropped from any colour-object view, and the
// table of its 201 input/output pairs.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ListView.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class CurveModel;
class ListQtModel;

class CurveDisplayWidget : public QWidget
{
public:
    explicit CurveDisplayWidget(QWidget* parent = nullptr);
    ~CurveDisplayWidget() override;

    // The owner decides whether a dropped curve is shown.
    boost::signals2::signal<void(const boost::shared_ptr<CurveModel>&)> curveDropped;

    // Closes the file of the curve shown before.
    void setCurve(const boost::shared_ptr<CurveModel>& curve);
    boost::shared_ptr<CurveModel> curve() const { return m_curve; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateAcceptDrops();

    boost::shared_ptr<CurveModel> m_curve;
    bool m_readOnly = false;
};

// One column of the points table: kind 0 the input, 1 the output, in
// percent with one decimal.
class CurvePointColumnDelegate : public ColumnDelegate
{
public:
    explicit CurvePointColumnDelegate(int kind);
    QVariant defaultData(const QModelIndex& index, int role) const override;

private:
    int m_kind;
};

class CurvePointsWidget : public ListView
{
public:
    static constexpr int kRowCount = 201;

    explicit CurvePointsWidget(QWidget* parent = nullptr);
    ~CurvePointsWidget() override;

    // A null curve leaves the table empty.
    void setCurve(const boost::shared_ptr<CurveModel>& curve);
    boost::shared_ptr<CurveModel> curve() const { return m_curve; }

private:
    boost::shared_ptr<CurveModel> m_curve;
    boost::shared_ptr<ListQtModel> m_points;
};
