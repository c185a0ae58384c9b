// The narrow vertical slider beside the viewer's plane: it picks the
// lightness (0 to 100) of the a*b* plane or the hue (0 to 360 degrees) of
// the lightness/chroma plane on a grey or hue gradient, and marks every ink
// at its lightness or hue with the ink's name as tool tip.
#pragma once

#include "View/TwoDViewerEntries.h"
#include "AppServices/Signals.h"

#include <QImage>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>

class TwoDSlider : public QWidget
{
public:
    // Slider units: 26 wide, 262 high; the bar runs from position 3 (top)
    // to 259 (bottom).
    TwoDSlider(boost::shared_ptr<TwoDInkList> inks, QWidget* parent);
    ~TwoDSlider() override;

    int value() const;
    // Moves the pointer to the value's position (not clamped) and reports it.
    void setValue(int value);
    bool isLightnessMode() const { return m_lightnessMode; }
    // The pointer stays where it is; its value is read in the new mode.
    void setLightnessMode(bool lightness);
    int position() const { return m_position; }
    const QImage& gradient(bool lightness) const { return lightness ? m_lightnessGradient : m_hueGradient; }
    QSize sizeHint() const override;

    boost::signals2::signal<void()> positionChanged;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHueGradient();
    void moveTo(int position);

    QImage m_lightnessGradient;
    QImage m_hueGradient;
    boost::shared_ptr<TwoDInkList> m_inks;
    bool m_dragging = false;
    bool m_lightnessMode = true;
    int m_position = 150;
};
