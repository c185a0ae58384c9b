// Patches drawn from their device values with a simple subtractive
// approximation; this is a preview, not a colour-managed rendering.
#include "Imported/HueMeasureUiShared/MeasureView.h"

#include "Imported/HueMeasureUiShared/MeasureModel.h"

#include <QMouseEvent>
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
    if (index >= 0)
        sampleSelected(unsigned(index));
}

void View::setHighlightedPatches(const std::set<unsigned>& patches)
{
    m_highlighted = patches;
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

int View::nrPages() const
{
    if (!m_model)
        return 0;
    return m_layoutType == 1 ? std::min(1, m_model->nrPages(2)) : m_model->nrPages(2);
}

void View::setLayoutType(int type)
{
    m_layoutType = type;
    updateGeometry();
    update();
}

void View::setScaling(double scale)
{
    if (scale <= 0.0)
        return;
    m_scale = scale;
    m_scalingMode = 0;
    updateGeometry();
    update();
}

std::vector<Sample*> View::shownSamples(int* first) const
{
    *first = 0;
    if (!m_model)
        return {};
    auto* model = const_cast<Model*>(m_model.get());
    if (m_layoutType != 1) {
        std::vector<Sample*> samples = model->pageIterator(2, m_page);
        if (!samples.empty()) {
            for (int i = 0; i < model->nrSamples(); ++i)
                if (model->sample(unsigned(i)) == samples.front()) {
                    *first = i;
                    break;
                }
        }
        return samples;
    }
    std::vector<Sample*> all;
    for (int i = 0; i < model->nrSamples(); ++i)
        all.push_back(model->sample(unsigned(i)));
    return all;
}

double View::shownPatchSize(int columns, int rows) const
{
    if (m_scalingMode != 0)
        return std::max(2.0, std::min((width() - 8) / double(columns), (height() - 8) / double(rows)));
    return patchSize() * m_scale;
}

int View::sampleAt(const QPoint& point) const
{
    int first = 0;
    const std::vector<Sample*> samples = shownSamples(&first);
    if (samples.empty())
        return -1;
    const int columns = std::max(1, m_model->nrColumns());
    const int rows = std::max(1, (int(samples.size()) + columns - 1) / columns);
    const double size = shownPatchSize(columns, rows);
    const double x = (point.x() - 4) / size, y = (point.y() - 4) / size;
    if (x < 0 || y < 0 || x >= columns)
        return -1;
    const int index = int(y) * columns + int(x);
    return index < int(samples.size()) ? first + index : -1;
}

void View::mouseMoveEvent(QMouseEvent* event)
{
    const int sample = sampleAt(event->position().toPoint());
    if (sample >= 0)
        sampleHovered(unsigned(sample));
}

void View::mousePressEvent(QMouseEvent* event)
{
    const int sample = sampleAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || sample < 0 || m_selectionMode == 1)
        return;
    // Clicking the selected patch again releases the selection.
    setSelectedSample(sample == m_selected ? -1 : sample);
}

QSize View::sizeHint() const
{
    if (!m_model || m_model->nrColumns() <= 0)
        return QSize(200, 120);
    int first = 0;
    const int count = int(shownSamples(&first).size());
    const int columns = m_model->nrColumns();
    const int rows = std::max(1, (count + columns - 1) / columns);
    const int size = int(patchSize() * m_scale);
    return QSize(columns * size + 8, rows * size + 8);
}

void View::paintEvent(QPaintEvent*)
{
    if (!m_model || !m_sceneUpdates)
        return;
    QPainter painter(this);
    int first = 0;
    const std::vector<Sample*> samples = shownSamples(&first);
    const int columns = std::max(1, m_model->nrColumns());
    const int rows = std::max(1, (int(samples.size()) + columns - 1) / columns);
    const double size = shownPatchSize(columns, rows);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const QRectF rect(4 + double(i % columns) * size, 4 + double(i / columns) * size, size, size);
        QColor colour = previewColour(samples[i]->device());
        const bool measured = samples[i]->measurement(m_measurementType)->measurement() != nullptr;
        if ((m_greyOutMode == 1 && !measured) || (m_greyOutMode == 2 && measured))
            colour = QColor::fromHsv(0, 0, qGray(colour.rgb()) / 2 + 100);
        painter.fillRect(rect, colour);
        const bool selected = first + int(i) == m_selected;
        const bool highlighted = m_highlighted.count(unsigned(first) + unsigned(i)) > 0;
        if (m_borders || selected || highlighted) {
            painter.setPen(selected ? QPen(Qt::red, 2) : highlighted ? QPen(Qt::yellow, 3) : QPen(Qt::darkGray));
            painter.drawRect(rect);
        }
    }
}

} // namespace Measure
