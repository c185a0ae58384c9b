// The plane slider of the two-dimensional viewer: gradients, pointer, ink
// marks, dragging and ink tool tips.
#include "View/TwoDSlider.h"

#include "Models/ColorLibraryContext.h"

#include "Imported/HueCoreShared/ColourStrategies.h"
#include "Imported/HueCoreShared/DeviceLinks.h"
#include "Imported/HueKernelShared/LabSpace.h"
#include "Imported/HueToolsShared/GamutPlanes.h"

#include <QCursor>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kUnitsWide = 26;
constexpr int kUnitsHigh = 262;

int clampedPosition(double y, int height) { return std::clamp(int(std::floor(kUnitsHigh * y / height)), 3, 259); }

} // namespace

TwoDSlider::TwoDSlider(boost::shared_ptr<TwoDInkList> inks, QWidget* parent)
    : QWidget(parent), m_lightnessGradient(1, 256, QImage::Format_RGB32), m_hueGradient(1, 256, QImage::Format_RGB32),
      m_inks(std::move(inks))
{
    setObjectName(QStringLiteral("TWO D SLIDER"));
    for (int i = 0; i < 256; ++i) {
        const int g = (255 - i) * 255 / 256;
        m_lightnessGradient.setPixel(0, i, qRgb(g, g, g));
    }
    buildHueGradient();
    installEventFilter(this);
    positionChanged();
    update();
}

TwoDSlider::~TwoDSlider() = default;

void TwoDSlider::buildHueGradient()
{
    // Without the database's display link the program's own one draws the
    // ramp; without either it stays black.
    m_hueGradient.fill(Qt::black);
    const TCMSLibraryPtr library = colorLibrary();
    TProcLink* link = TCMS_ProcLinkDBNew(library, BackgroundGenerator::GetDefaultProclLinkProduct().c_str(),
                                         BackgroundGenerator::GetDefaultProclLinkName().c_str(), 0, 255, 0, 255);
    const ColorLibraryContext& context = ColorLibraryContext::instance();
    if (!link && !context.hasLabToRgbLink())
        return;
    for (int i = 0; i < 256; ++i) {
        const double lhc[3] = {65.0, (255 - i) * 2 * std::numbers::pi / 255, 125.0};
        double lab[3];
        TLabSpace::LHCToLab(lhc, lab);
        if (link) {
            unsigned char in[3] = {static_cast<unsigned char>(255 - std::lround(lab[0] * 255 / 110)),
                                   static_cast<unsigned char>(255 - std::lround(lab[1] + 127)),
                                   static_cast<unsigned char>(255 - std::lround(lab[2] + 127))};
            unsigned char out[3] = {255, 255, 255};
            TCMS_ProcLinkConvertAligned(link, in, 0, out, 0, 1);
            m_hueGradient.setPixel(0, i, qRgb(255 - out[0], 255 - out[1], 255 - out[2]));
        } else {
            double rgb[3] = {0, 0, 0};
            context.labToRgb(lab, rgb, 1);
            m_hueGradient.setPixel(0, i,
                                   qRgb(int(std::lround(std::clamp(rgb[0], 0.0, 1.0) * 255)),
                                        int(std::lround(std::clamp(rgb[1], 0.0, 1.0) * 255)),
                                        int(std::lround(std::clamp(rgb[2], 0.0, 1.0) * 255))));
        }
    }
    if (link)
        TCMS_ProcLinkKill(link);
}

int TwoDSlider::value() const
{
    if (m_lightnessMode)
        return 100 - int(std::floor((m_position - 3) / 2.56));
    return 360 - int(std::floor((m_position - 3) * 360.0 / 256.0));
}

void TwoDSlider::setValue(int value)
{
    if (m_lightnessMode)
        m_position = int((100 - value) * 256 * 0.01 + 3.5);
    else
        m_position = ((360 - value) * 256) / 360 + 3;
    positionChanged();
    update();
}

void TwoDSlider::setLightnessMode(bool lightness)
{
    m_lightnessMode = lightness;
    positionChanged();
    update();
}

QSize TwoDSlider::sizeHint() const { return QSize(26, 259); }

void TwoDSlider::moveTo(int position)
{
    m_position = position;
    positionChanged();
    update();
}

bool TwoDSlider::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == this
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove)) {
        // Where the cursor is now, so a drag follows it even while events queue.
        const QPointF at = mapFromGlobal(QCursor::pos());
        if (event->type() == QEvent::MouseButtonPress && at.y() > 0 && at.y() < height() && at.x() >= 1
            && at.x() <= 24) {
            moveTo(clampedPosition(at.y(), height()));
            m_dragging = true;
        } else if (m_dragging && event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
            update();
        } else if (m_dragging && event->type() == QEvent::MouseMove) {
            moveTo(clampedPosition(at.y(), height()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TwoDSlider::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    if (m_inks)
        for (const auto& ink : *m_inks) {
            const int mark = height() - ink->sliderOffset(m_lightnessMode, height());
            if (std::abs(mark - help->y()) <= 3) {
                QToolTip::showText(help->globalPos(), QString::fromUtf8(ink->name().c_str()), this);
                break;
            }
        }
    return true;
}

void TwoDSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / kUnitsWide, height() / double(kUnitsHigh));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.save();
    painter.translate(0, m_position - 3);
    painter.drawConvexPolygon(QPolygon({QPoint(20, 3), QPoint(26, 0), QPoint(26, 6)}));
    painter.restore();

    painter.save();
    const QImage& ramp = m_lightnessMode ? m_lightnessGradient : m_hueGradient;
    for (int x = 5; x <= 19; ++x)
        painter.drawImage(QRect(QPoint(x, 3), QPoint(x, 258)), ramp);
    painter.restore();

    painter.setPen(Qt::SolidLine);
    if (!m_inks)
        return;
    for (const auto& ink : *m_inks) {
        const int m = int(256 - ink->sliderOffset(m_lightnessMode, 256));
        const QRect mark =
            m_lightnessMode ? QRect(QPoint(0, m - 2), QPoint(19, m + 4)) : QRect(QPoint(0, m), QPoint(19, m + 6));
        const double* rgb = ink->referenceRgb();
        painter.fillRect(mark, Qt::black);
        painter.fillRect(mark.adjusted(1, 1, -1, -1), Qt::white);
        painter.fillRect(
            mark.adjusted(3, 2, -3, -2),
            QColor(int(std::floor(rgb[0] * 255)), int(std::floor(rgb[1] * 255)), int(std::floor(rgb[2] * 255)), 255));
    }
}
