// The view in which the variation-chart pages show a chart: a zoomable chart
// view with an optional row of mouse-mode tools (selection, pan, zoom in,
// zoom out) and a button that fits the whole chart into the view again.
#pragma once

#include <boost/signals2/connection.hpp>

#include <QWidget>

#include <vector>

class ChartView;
class PseudoSegmentedButton;
class QToolButton;

class VariationsView : public QWidget
{
public:
    // The tool bits; each is also the id of its segment.
    enum Tool {
        SelectionTool = 1,
        PanTool = 2,
        ZoomInTool = 4,
        ZoomOutTool = 8 // with ZoomInTool also the reset-zoom button
    };

    VariationsView(QWidget* parent, int tools);
    ~VariationsView() override;

    ChartView* chartView() const { return m_chartView; }
    PseudoSegmentedButton* toolRow() const { return m_tools; }
    QToolButton* resetZoomButton() const { return m_resetZoom; }
    const std::vector<int>& segmentIds() const { return m_segmentIds; }

    void onSegmentClicked(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    PseudoSegmentedButton* m_tools = nullptr;
    QToolButton* m_resetZoom = nullptr;
    ChartView* m_chartView = nullptr;
    std::vector<int> m_segmentIds;
    boost::signals2::scoped_connection m_toolConnection;
};
