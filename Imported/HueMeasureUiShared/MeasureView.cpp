// Patches drawn in their measured colours, else in the colour their inks
// print on paper by the library's ink model; this is a preview, not a
// colour-managed rendering.
#include "Imported/HueMeasureUiShared/MeasureView.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Measure {

namespace {

// A patch whose inks are not known: RGB charts (0..255) as they are, any
// other as a grey of its heaviest coverage, since reading a channel as a
// process ink would show another ink's colour.
QColor deviceColour(const std::vector<double>& device)
{
    if (device.size() == 3 && device[0] > 100.0)
        return QColor::fromRgb(int(std::min(device[0], 255.0)), int(std::clamp(device[1], 0.0, 255.0)),
                               int(std::clamp(device[2], 0.0, 255.0)));
    double heaviest = 0.0;
    for (double value : device)
        heaviest = std::max(heaviest, std::clamp(value, 0.0, 100.0) / 100.0);
    return QColor::fromHsv(0, 0, int(std::lround(255.0 * (1.0 - 0.85 * heaviest))));
}

// Measured colours drawn on an sRGB display, D50 Lab relatively mapped.
QColor labColour(const double* lab)
{
    struct Transform
    {
        Transform()
        {
            cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
            cmsHPROFILE srgb = cmsCreate_sRGBProfile();
            handle = cmsCreateTransform(labProfile, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
            cmsCloseProfile(labProfile);
            cmsCloseProfile(srgb);
        }
        ~Transform()
        {
            if (handle)
                cmsDeleteTransform(handle);
        }
        cmsHTRANSFORM handle = nullptr;
    };
    static Transform transform;
    if (!transform.handle)
        return QColor(Qt::gray);
    const cmsCIELab in{lab[0], lab[1], lab[2]};
    double rgb[3] = {0, 0, 0};
    cmsDoTransform(transform.handle, &in, rgb, 1);
    return QColor::fromRgbF(float(std::clamp(rgb[0], 0.0, 1.0)), float(std::clamp(rgb[1], 0.0, 1.0)),
                            float(std::clamp(rgb[2], 0.0, 1.0)));
}

// The light filters of a chart's inks, three per device field; empty when
// one of its inks is not known.
std::vector<double> inkFiltersOf(const Model& model)
{
    std::vector<double> filters;
    for (const auto& [book, name] : model.channelInks()) {
        TInk* ink = name.empty() ? nullptr : TIDB_GetInk(book.c_str(), name.c_str());
        if (!ink)
            return {};
        double filter[3];
        huecore::inkFilter(*ink, filter);
        TInk_Kill(ink);
        filters.insert(filters.end(), filter, filter + 3);
    }
    return filters;
}

} // namespace

View::View(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

View::~View() = default;

int View::setModel(const boost::shared_ptr<Model>& model)
{
    m_model = model;
    m_inkFilters = model ? inkFiltersOf(*model) : std::vector<double>();
    m_page = 0;
    m_selected = -1;
    changed();
    return 0;
}

int View::setPage(int page)
{
    if (!m_model || page < 0 || page >= m_model->nrPages(2))
        return -1;
    m_page = page;
    m_selected = -1;
    changed();
    return 0;
}

void View::setShowPatchBorders(bool on)
{
    m_borders = on;
    viewport()->update();
}
void View::setGreyOutMode(int mode)
{
    m_greyOutMode = mode;
    viewport()->update();
}
void View::setSelectionMode(int mode) { m_selectionMode = mode; }
void View::resetSelection()
{
    m_selected = -1;
    viewport()->update();
}
void View::setSelectedSample(int index)
{
    m_selected = index;
    viewport()->update();
    if (index >= 0)
        sampleSelected(unsigned(index));
}

void View::setHighlightedPatches(const std::set<unsigned>& patches)
{
    m_highlighted = patches;
    viewport()->update();
}
void View::selectSample(int sample, bool, bool showPage)
{
    int page = -1;
    if (showPage && m_model && sample >= 0 && m_model->position(unsigned(sample), 0, page) >= 0 && page != m_page)
        setPage(page);
    setSelectedSample(sample);
}

void View::setMeasurementType(int, int measurementType, const std::string& firstKey, const std::string& secondKey)
{
    m_measurementType = measurementType;
    m_firstKey = firstKey;
    m_secondKey = secondKey;
    viewport()->update();
}
void View::setSceneUpdatesEnabled(bool on)
{
    m_sceneUpdates = on;
    if (on)
        viewport()->update();
}
void View::setViewMode(int mode)
{
    m_viewMode = mode;
    changed();
}
void View::setScalingMode(int mode)
{
    m_scalingMode = mode;
    changed();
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
    changed();
}

void View::setScaling(double scale)
{
    if (scale <= 0.0)
        return;
    m_scale = scale;
    m_scalingMode = 0;
    changed();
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
        return std::max(
            2.0, std::min((viewport()->width() - 8) / double(columns), (viewport()->height() - 8) / double(rows)));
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
    const double x = (point.x() + horizontalScrollBar()->value() - 4) / size;
    const double y = (point.y() + verticalScrollBar()->value() - 4) / size;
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

QSize View::contentSize() const
{
    if (!m_model || m_scalingMode != 0)
        return viewport()->size();
    int first = 0;
    const int count = int(shownSamples(&first).size());
    const int columns = std::max(1, m_model->nrColumns());
    const int rows = std::max(1, (count + columns - 1) / columns);
    const double size = shownPatchSize(columns, rows);
    return QSize(int(std::ceil(columns * size)) + 8, int(std::ceil(rows * size)) + 8);
}

void View::updateScrollBars()
{
    const QSize content = contentSize();
    const QSize area = viewport()->size();
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - area.height()));
    // A Tab stop only while the keys have something to scroll; a click
    // still gives it the focus.
    const bool scrolls = horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
    setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::ClickFocus);
}

void View::changed()
{
    updateGeometry();
    updateScrollBars();
    viewport()->update();
}

void View::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void View::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void View::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void View::scrollContentsBy(int, int) { viewport()->update(); }

QColor View::inkColour(const std::vector<double>& device) const
{
    if (device.empty() || m_inkFilters.size() != 3 * device.size())
        return deviceColour(device);
    std::vector<double> coverage;
    for (double value : device)
        coverage.push_back(std::clamp(value, 0.0, 100.0) / 100.0);
    double lab[3] = {0, 0, 0};
    huecore::mixFilters(m_inkFilters.data(), coverage.data(), int(coverage.size()), lab);
    return labColour(lab);
}

void View::paintEvent(QPaintEvent*)
{
    if (!m_model || !m_sceneUpdates)
        return;
    QPainter painter(viewport());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    int first = 0;
    const std::vector<Sample*> samples = shownSamples(&first);
    const int columns = std::max(1, m_model->nrColumns());
    const int rows = std::max(1, (int(samples.size()) + columns - 1) / columns);
    const double size = shownPatchSize(columns, rows);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const QRectF rect(4 + double(i % columns) * size, 4 + double(i / columns) * size, size, size);
        const Measurement* shown =
            m_measurementType == 5 ? samples[i]->measurement(m_firstKey) : samples[i]->measurement(m_measurementType);
        const bool measured = shown->measurement() != nullptr;
        // A patch not measured yet shows what the chart was read with, else
        // what its inks print.
        const double* lab = measured                 ? shown->measurement()
                            : m_measurementType != 5 ? samples[i]->measurement(1)->measurement()
                                                     : nullptr;
        QColor colour = lab ? labColour(lab) : inkColour(samples[i]->device());
        if ((m_greyOutMode == 1 && !measured) || (m_greyOutMode == 2 && measured))
            colour = QColor::fromHsv(0, 0, qGray(colour.rgb()) / 2 + 100);
        painter.fillRect(rect, colour);
        // Two sets compared: the second one fills the lower right half.
        if (m_measurementType == 5 && m_viewMode == 1 && m_secondKey != m_firstKey) {
            const double* second = samples[i]->measurement(m_secondKey)->measurement();
            if (second) {
                const QPointF corners[3] = {rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
                painter.setPen(Qt::NoPen);
                painter.setBrush(labColour(second));
                painter.drawPolygon(corners, 3);
                painter.setBrush(Qt::NoBrush);
            }
        }
        const bool selected = first + int(i) == m_selected;
        const bool highlighted = m_highlighted.count(unsigned(first) + unsigned(i)) > 0;
        if (m_borders || selected || highlighted) {
            painter.setPen(selected ? QPen(Qt::red, 2) : highlighted ? QPen(Qt::yellow, 3) : QPen(Qt::darkGray));
            painter.drawRect(rect);
        }
    }
    // The keyboard's place shows, as on any control that takes it.
    if (hasFocus()) {
        painter.resetTransform();
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

} // namespace Measure
