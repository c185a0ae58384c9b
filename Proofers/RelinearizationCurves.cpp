// The create-linearization settings, the ink rows of the relinearization
// list and the curve display.
#include "Proofers/RelinearizationCurves.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/Style.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

CreateLinearizationSettingsWidget::CreateLinearizationSettingsWidget(QWidget* parent)
    : QWidget(parent), m_title(new QLabel("Create Linearization Settings:", this)), m_link(new QLabel(this)),
      m_apply(new QCheckBox("Apply linearization", this))
{
    m_link->setTextFormat(Qt::RichText);
    m_link->setText(QString::fromUtf8(std::string("<a href=") + "gamut reduction settings" + ">%1</a>")
                        .arg("Gamut Reduction Settings", 0, QChar(' ')));
    applyDefaultFontSize(m_link);
    m_apply->setChecked(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 8);
    grid->addWidget(m_title, 0, 0, 1, 2);
    grid->addWidget(m_link, 1, 1);
    grid->addWidget(m_apply, 2, 1);
}

CreateLinearizationSettingsWidget::~CreateLinearizationSettingsWidget() = default;

InkLinearizationDataItem::InkLinearizationDataItem(const std::string& name, std::uint32_t dotGain,
                                                   const std::string& stateKey, bool selected, std::uint32_t oldDotGain)
    : name(name), dotGain(dotGain), stateKey(stateKey), selected(selected), oldDotGain(oldDotGain)
{}

InkLinearizationDataItem::~InkLinearizationDataItem() = default;

namespace {

constexpr int kSide = 300;

} // namespace

RelinearizationCurveDisplayWidget::RelinearizationCurveDisplayWidget(QWidget* parent, Variant variant)
    : QWidget(parent), m_variant(variant)
{
    setFixedSize(kSide, kSide);
}

RelinearizationCurveDisplayWidget::~RelinearizationCurveDisplayWidget() = default;

QSize RelinearizationCurveDisplayWidget::sizeHint() const { return QSize(kSide, kSide); }

void RelinearizationCurveDisplayWidget::setCurves(const std::vector<CurveEntry>& entries)
{
    m_entries = entries;
    rebuildPixelCurves();
    update();
}

void RelinearizationCurveDisplayWidget::setCurveVisible(int index, bool visible)
{
    if (index >= 0 && index < int(m_entries.size()))
        m_entries[std::size_t(index)].visible = visible;
}

// Each value lands at its input position; a connected curve is interpolated
// linearly back to the previous point (both axes share the step), a marker
// entry holds its value back to it. Every write stays inside the array,
// whatever the number of values.
void RelinearizationCurveDisplayWidget::rebuildPixelCurves()
{
    const int h = sizeHint().height();
    m_pixels.assign(m_entries.size(), std::vector<double>(std::size_t(h), 0.0));
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const CurveEntry& entry = m_entries[e];
        std::vector<double>& pixel = m_pixels[e];
        const std::size_t n = entry.values.size();
        if (n == 0)
            continue;
        // A single value has no step: a curve holds it across the width.
        if (n == 1) {
            pixel[0] = entry.values[0] * h / 100.0;
            if (entry.connected)
                std::fill(pixel.begin(), pixel.end(), pixel[0]);
            continue;
        }
        const double step = double(h) / double(n - 1);
        const double scale = m_variant == DetailsVariant ? h / 100.0 : step;
        double pos = 0.0;
        for (std::size_t k = 0; k < n; ++k) {
            if (pos >= h)
                pos = h - 1;
            const int at = int(pos);
            pixel[std::size_t(at)] = scale * entry.values[k];
            if (k > 0) {
                const double delta = entry.values[k] - entry.values[k - 1];
                for (int j = int(pos - 1); j > pos - step && j >= 0 && j + 1 < h; --j)
                    pixel[std::size_t(j)] =
                        entry.connected ? pixel[std::size_t(j + 1)] - delta : pixel[std::size_t(j + 1)];
            }
            pos += step;
        }
        if (entry.connected)
            for (double p = pos; p < h; p += 1)
                if (int(p - 1) >= 0)
                    pixel[std::size_t(int(p))] = pixel[std::size_t(int(p - 1))];
    }
}

void RelinearizationCurveDisplayWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    const int w = r.right() - r.left();
    const int h = r.bottom() - r.top();
    painter.fillRect(r, QBrush(Qt::white, Qt::SolidPattern));

    painter.setPen(QPen(borderColor(), 0));
    for (int x : {w / 4, w / 4 + w / 2})
        painter.drawLine(x, 0, x, h);
    for (int y : {h / 4, h / 4 + h / 2})
        painter.drawLine(0, y, w, y);
    painter.setPen(QPen(gridLineColor(), 0));
    painter.drawLine(w / 2, 0, w / 2, h);
    painter.drawLine(0, h / 2, w, h / 2);
    painter.drawLine(0, h, w, 0);

    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const CurveEntry& entry = m_entries[e];
        if (!entry.visible)
            continue;
        painter.setPen(QPen(entry.colour, 0));
        const std::vector<double>& pixel = m_pixels[e];
        if (!entry.connected && m_variant == ResultPageVariant) {
            const int n = int(entry.values.size());
            for (int k = 0; k < n; ++k) {
                const int x = int(double(k * w) / n);
                const int y = h - int(entry.values[std::size_t(k)] * h / 100.0);
                painter.drawLine(x - 1, y - 1, x + 1, y + 1);
                painter.drawLine(x + 1, y - 1, x - 1, y + 1);
            }
            continue;
        }
        int previousX = 0;
        int previousY = 0;
        for (int x = 0; x <= w && x < int(pixel.size()); ++x) {
            const int y = int(pixel[std::size_t(x)]);
            const bool close = std::abs(y - previousY) <= 1;
            if (entry.connected) {
                if (close)
                    painter.drawPoint(x, h - y);
                else
                    painter.drawLine(previousX, h - previousY, x, h - y);
            } else if (close) {
                painter.drawLine(x - 1, h - y - 1, x + 1, h - y + 1);
                painter.drawLine(x + 1, h - y - 1, x - 1, h - y + 1);
            }
            previousX = x;
            previousY = y;
        }
    }

    painter.setPen(Qt::black);
    painter.drawText(QPointF(4.0, 16.0), translateToQString("%1 OUTPUT").arg("%", 0, QChar(' ')));
    const QString input = translateToQString("%1 INPUT").arg("%", 0, QChar(' '));
    painter.drawText(QPointF(w - QFontMetrics(font()).horizontalAdvance(input) - 4, h - 4), input);
    painter.drawRect(0, 0, w, h);
}
