// Painting and animation of the unfinished-task mark.
#include "View/UnfinishedTaskIconWidget.h"

#include "AppServices/SignalForwarding.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTimer>

UnfinishedTaskIconWidget::UnfinishedTaskIconWidget(QWidget* parent) : QWidget(parent)
{
    setFixedSize(20, 20);
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    sigfwd::connect(m_timer, &QTimer::timeout, this, [this] { advanceAnimation(); });
    m_timer->start();
}

UnfinishedTaskIconWidget::~UnfinishedTaskIconWidget() = default;

void UnfinishedTaskIconWidget::setState(int state)
{
    m_state = state;
    update();
}

int UnfinishedTaskIconWidget::state() const { return m_state; }

void UnfinishedTaskIconWidget::advanceAnimation()
{
    if (!isVisible() || state() != Animation)
        return;
    if (++m_animationStep > 50)
        m_animationStep = 0;
    update();
}

void UnfinishedTaskIconWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    paintState(&painter, event->rect(), state(), m_animationStep / 50.0 * 100.0);
}

void UnfinishedTaskIconWidget::paintState(QPainter* painter, const QRect& rect, int state, double progress)
{
    const QPoint iconAt = rect.topLeft() + QPoint(2, 2);
    switch (state) {
    case TaskIcon: painter->drawPixmap(iconAt, QPixmap(QStringLiteral(":/UnfinishedTaskIcon.png"))); break;
    case DisabledTaskIcon:
        painter->drawPixmap(iconAt, QPixmap(QStringLiteral(":/UnfinishedTaskIcon_Disabled.png")));
        break;
    case WarningIcon: painter->drawPixmap(iconAt, QPixmap(QStringLiteral(":/WarningIcon.png"))); break;
    case Animation: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QColor(255, 255, 255, 255));
        painter->setBrush(QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern));
        painter->drawEllipse(rect);
        painter->drawPixmap(iconAt, QPixmap(QStringLiteral(":/UnfinishedTaskIcon.png")));
        painter->setPen(QColor(200, 100, 0));
        painter->setBrush(Qt::NoBrush);
        painter->drawArc(rect.adjusted(1, 1, -1, -1), int(5760 - progress / 100.0 * 5760), 4320);
        painter->restore();
        break;
    }
    default: break;
    }
}

QPixmap UnfinishedTaskIconWidget::statePixmap(int state)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(QColor(0, 0, 0, 0));
    QPainter painter(&pixmap);
    paintState(&painter, QRect(QPoint(0, 0), QPoint(19, 19)), state, -1);
    return pixmap;
}
