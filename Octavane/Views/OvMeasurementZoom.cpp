// Zoom steps and scroll memory of the measurement view. The work data's
// shared settings keep, per view type (SECTION, LAYOUT), the scaling the
// user chose and both scroll positions. A scaling counts when above 0, a
// position when 0 or more.
#include "Octavane/Views/OvMeasurementView.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "Octavane/OvWizardData.h"
#include "Widgets/ScopedConnection.h"

#include <QComboBox>
#include <QScrollBar>

#include <boost/bind/bind.hpp>

namespace {

struct ViewMemory
{
    double* scaling;
    int* horizontal;
    int* vertical;
};

// Null fields for a view type without memory.
ViewMemory memoryOf(OvMeasurementViewGUISettings* settings, int viewType)
{
    if (!settings || viewType < 0 || viewType > 1)
        return {nullptr, nullptr, nullptr};
    if (viewType == 0)
        return {&settings->sectionScaling, &settings->sectionHorizontalScroll, &settings->sectionVerticalScroll};
    return {&settings->layoutScaling, &settings->layoutHorizontalScroll, &settings->layoutVerticalScroll};
}

} // namespace

const std::vector<double>& OvMeasurementView::zoomSteps()
{
    static const std::vector<double> steps = {0.25, 0.3333, 0.5, 0.6667, 1.0, 1.5, 2.0, 3.0, 4.0};
    return steps;
}

void OvMeasurementView::zoomIn()
{
    const double current = m_view->scaling();
    for (double step : zoomSteps())
        if (step > current) {
            m_view->setScaling(step);
            const ViewMemory memory = memoryOf(m_data->measurementViewSettings().get(), m_viewSelector->currentIndex());
            if (!memory.scaling)
                return;
            *memory.scaling = step;
            if (m_view->horizontalScrollBar()->isVisible())
                *memory.horizontal = m_view->horizontalScrollBar()->value();
            if (m_view->verticalScrollBar()->isVisible())
                *memory.vertical = m_view->verticalScrollBar()->value();
            return;
        }
}

void OvMeasurementView::zoomOut()
{
    const double current = m_view->scaling();
    const std::vector<double>& steps = zoomSteps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < current) {
            m_view->setScaling(*it);
            const ViewMemory memory = memoryOf(m_data->measurementViewSettings().get(), m_viewSelector->currentIndex());
            if (!memory.scaling)
                return;
            *memory.scaling = *it;
            if (m_view->horizontalScrollBar()->isVisible())
                *memory.horizontal = m_view->horizontalScrollBar()->value();
            if (m_view->verticalScrollBar()->isVisible())
                *memory.vertical = m_view->verticalScrollBar()->value();
            return;
        }
}

void OvMeasurementView::zoomToFit()
{
    m_view->setScalingMode(1);
    OvMeasurementViewGUISettings* settings = m_data->measurementViewSettings().get();
    const ViewMemory memory = memoryOf(settings, m_viewSelector->currentIndex());
    if (!memory.scaling)
        return;
    *memory.scaling = -1.0;
    // The LAYOUT positions go in the SECTION view as well.
    settings->layoutHorizontalScroll = -1;
    settings->layoutVerticalScroll = -1;
}

void OvMeasurementView::restoreZoom()
{
    const ViewMemory memory = memoryOf(m_data->measurementViewSettings().get(), m_viewSelector->currentIndex());
    if (memory.scaling && *memory.scaling > 0)
        m_view->setScaling(*memory.scaling);
    else
        m_view->setScalingMode(1);
}

void OvMeasurementView::connectScrollBar(bool horizontal)
{
    QScrollBar* bar = horizontal ? m_view->horizontalScrollBar() : m_view->verticalScrollBar();
    auto connection = makeScopedQtConnection(
        sigfwd::connect(bar, &QAbstractSlider::valueChanged, [this, horizontal] { onScrolled(horizontal); }));
    (horizontal ? m_horizontalConnection : m_verticalConnection) = connection;
}

void OvMeasurementView::onScrolled(bool horizontal)
{
    QScrollBar* bar = horizontal ? m_view->horizontalScrollBar() : m_view->verticalScrollBar();
    bool& released = horizontal ? m_horizontalReleased : m_verticalReleased;
    const ViewMemory memory = memoryOf(m_data->measurementViewSettings().get(), m_viewSelector->currentIndex());
    int* position = memory.scaling ? (horizontal ? memory.horizontal : memory.vertical) : nullptr;
    if (released) {
        released = false;
        if (position && bar->isVisible())
            *position = bar->value();
        return;
    }
    // Every other change of the bar (wheel, arrows, range after a zoom or a
    // new model) goes back to the remembered place while one is kept. The
    // handler leaves the bar while it moves it.
    (horizontal ? m_horizontalConnection : m_verticalConnection).reset();
    if (memory.scaling && *memory.scaling > 0 && position && *position >= 0)
        bar->setValue(*position);
    connectScrollBar(horizontal);
}
