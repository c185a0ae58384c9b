// A plain container that draws a one-pixel line along any of its edges and
// keeps its contents clear of each drawn line.
#pragma once

#include <QColor>
#include <QWidget>

class LineFrame : public QWidget
{
public:
    explicit LineFrame(QWidget* parent = nullptr);
    ~LineFrame() override;

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setLeftLine(bool on);
    void setTopLine(bool on);
    void setRightLine(bool on);
    void setBottomLine(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyMargins();

    QColor m_color;
    bool m_left = true;
    bool m_top = true;
    bool m_right = true;
    bool m_bottom = true;
};
