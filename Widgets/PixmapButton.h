// A borderless tool button drawn from one pixmap per state: normal, pressed,
// hovered, checked (plain, hovered, pressed) and disabled, the others derived
// from the normal one by tinting.
#pragma once

#include <QPixmap>
#include <QToolButton>

#include <map>

class PixmapButton : public QToolButton
{
public:
    explicit PixmapButton(const QPixmap& pixmap);
    ~PixmapButton() override;

    // Derives every other state again and fixes the size to the pixmap's.
    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return pixmapForState(0); }
    QPixmap pixmapForState(int state) const;
    void setStatePixmap(int state, const QPixmap& pixmap);
    // The state the next paint shows.
    int currentState() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hovered = false;
    bool pressed = false;
    std::map<int, QPixmap> pixmaps;
};

// The pixmap under black at alpha 64.
QPixmap darkenedPixmap(const QPixmap& pixmap);
