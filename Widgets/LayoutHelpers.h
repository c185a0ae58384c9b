// Small building blocks for widgets and windows: a callback on events of one
// type without subclassing the watched object, a stacked layout whose size
// follows the page on top, and invisible struts and springs.
#pragma once

#include <QEvent>
#include <QObject>
#include <QStackedLayout>
#include <QWidget>

#include <boost/function.hpp>

class EventSignaller : public QObject
{
public:
    // Becomes a child of the watched object and filters its events.
    EventSignaller(QObject* watched, QEvent::Type type, boost::function<void()> callback);
    ~EventSignaller() override;

    // Never consumes: the event always goes on to the watched object.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QEvent::Type m_eventType;
    boost::function<void()> m_callback;
};

// The watched object owns the signaller.
EventSignaller* newEventSignaller(QObject* watched, QEvent::Type type, boost::function<void()> callback);

class ResizingStackedLayout : public QStackedLayout
{
public:
    ResizingStackedLayout();
    explicit ResizingStackedLayout(QWidget* parent);
    explicit ResizingStackedLayout(QLayout* parentLayout);
    ~ResizingStackedLayout() override;

    void setFollowWidth(bool on);
    bool followWidth() const { return m_followWidth; }
    void setFollowHeight(bool on);
    bool followHeight() const { return m_followHeight; }

    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    bool m_followWidth = true;
    bool m_followHeight = true;
};

// An invisible spacer that asks for at most its hint.
class StrutWidget : public QWidget
{
public:
    StrutWidget(QWidget* parent, int hintWidth, int hintHeight);
    StrutWidget(QWidget* parent, Qt::Orientation orientation, int length);
    ~StrutWidget() override;

    void setSize(int hintWidth, int hintHeight);
    void setLength(Qt::Orientation orientation, int length);
    QSize sizeHint() const override;

private:
    int m_hintWidth = 0;
    int m_hintHeight = 0;
};

// An invisible spacer that takes all free space.
class SpringWidget : public QWidget
{
public:
    explicit SpringWidget(QWidget* parent);
    SpringWidget(QWidget* parent, Qt::Orientation orientation);
    ~SpringWidget() override;
};
