// Patches drawn from their device values with a simple subtractive
// approximation; this is a preview, not a colour-managed rendering.
#include "Imported/HueMeasureUiShared/MeasureView.h"

#include "Imported/HueMeasureUiShared/MeasureModel.h"

#include <QPainter>

#include <algorithm>

namespace Measure {

namespace {

QColor previewColour(const std::vector<double>& device)
{
    auto at = [&](std::size_t i) { return i < device.size() ? std::clamp(device[i], 0.0, 100.0) / 100.0 : 0.0; };
    if (device.size() == 3 && device[0] > 100.0) // RGB charts in 0..255
        return QColor::fromRgb(int(device[0]), int(device[1]), int(device[2]));
    const double k = 1.0 - at(3);
    return QColor::fromRgbF(float((1.0 - at(0)) * k), float((1.0 - at(1)) * k), float((1.0 - at(2)) * k));
}

} // namespace

View::View(QWidget* parent) : QWidget(parent) {}

View::~View() = default;

int View::setModel(const boost::shared_ptr<Model>& model)
{
    m_model = model;
    m_page = 0;
    m_selected = -1;
    updateGeometry();
    update();
    return 0;
}

int View::setPage(int page)
{
    if (!m_model || page < 0 || page >= m_model->nrPages(2))
        return -1;
    m_page = page;
    m_selected = -1;
    updateGeometry();
    update();
    return 0;
}

void View::setShowPatchBorders(bool on)
{
    m_borders = on;
    update();
}
void View::setGreyOutMode(int mode)
{
    m_greyOutMode = mode;
    update();
}
void View::setSelectionMode(int mode) { m_selectionMode = mode; }
void View::resetSelection()
{
    m_selected = -1;
    update();
}
void View::setSelectedSample(int index)
{
    m_selected = index;
    update();
}
void View::selectSample(int sample, bool, bool showPage)
{
    int page = -1;
    if (showPage && m_model && sample >= 0 && m_model->position(unsigned(sample), 0, page) >= 0 && page != m_page)
        setPage(page);
    setSelectedSample(sample);
}

void View::setMeasurementType(int, int measurementType, const std::string&, const std::string&)
{
    m_measurementType = measurementType;
}
void View::setSceneUpdatesEnabled(bool on)
{
    m_sceneUpdates = on;
    if (on)
        update();
}
void View::setViewMode(int mode)
{
    m_viewMode = mode;
    updateGeometry();
}
void View::setScalingMode(int mode)
{
    m_scalingMode = mode;
    update();
}
void View::setLayoutStyle(int style) { m_layoutStyle = style; }

int View::patchSize() const { return m_viewMode == 1 ? 16 : 28; }

QSize View::sizeHint() const
{
    if (!m_model || m_model->nrColumns() <= 0)
        return QSize(200, 120);
    const int count = int(m_model->pageIterator(2, m_page).size());
    const int columns = m_model->nrColumns();
    const int rows = std::max(1, (count + columns - 1) / columns);
    return QSize(columns * patchSize() + 8, rows * patchSize() + 8);
}

void View::paintEvent(QPaintEvent*)
{
    if (!m_model || !m_sceneUpdates)
        return;
    QPainter painter(this);
    const std::vector<Sample*> samples = m_model->pageIterator(2, m_page);
    const int columns = std::max(1, m_model->nrColumns());
    const int rows = std::max(1, (int(samples.size()) + columns - 1) / columns);
    double size = patchSize();
    if (m_scalingMode != 0)
        size = std::max(2.0, std::min((width() - 8) / double(columns), (height() - 8) / double(rows)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const QRectF rect(4 + double(i % columns) * size, 4 + double(i / columns) * size, size, size);
        QColor colour = previewColour(samples[i]->device());
        const bool measured = samples[i]->measurement(m_measurementType)->measurement() != nullptr;
        if ((m_greyOutMode == 1 && !measured) || (m_greyOutMode == 2 && measured))
            colour = QColor::fromHsv(0, 0, qGray(colour.rgb()) / 2 + 100);
        painter.fillRect(rect, colour);
        if (m_borders || int(i) == m_selected) {
            painter.setPen(int(i) == m_selected ? QPen(Qt::red, 2) : QPen(Qt::darkGray));
            painter.drawRect(rect);
        }
    }
}

} // namespace Measure
