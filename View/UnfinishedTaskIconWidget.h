// The 20 x 20 mark of an object with unfinished tasks: the task icon, its
// disabled form, a warning, or an animation (a white disc with the task
// icon and a turning orange arc). Item delegates draw the same icons with
// the static painting routine.
#pragma once

#include <QPixmap>
#include <QWidget>

class QTimer;

class UnfinishedTaskIconWidget : public QWidget
{
public:
    enum States {
        TaskIcon = 1,
        DisabledTaskIcon = 2,
        WarningIcon = 3,
        Animation = 4
    };

    explicit UnfinishedTaskIconWidget(QWidget* parent = nullptr);
    ~UnfinishedTaskIconWidget() override;

    void setState(int state);
    // Subclasses work the state out from their object.
    virtual int state() const;
    int animationStep() const { return m_animationStep; }
    // One step of the animation (the timer's every 100 ms): only while
    // visible and animating; after 50 the step starts again at 0.
    void advanceAnimation();

    // progress in per cent turns the arc of the animation.
    static void paintState(QPainter* painter, const QRect& rect, int state, double progress);
    static QPixmap statePixmap(int state);
    static QSize iconSize() { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_state = TaskIcon;
    QTimer* m_timer;
    int m_animationStep = 0;
};
