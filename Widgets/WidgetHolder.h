// A widget that holds one exchangeable child in a zero-margin layout and
// takes over the child's size constraints. Replacing the child deletes the
// old one.
#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

template <class T>
class WidgetHolder : public QWidget
{
public:
    explicit WidgetHolder(QWidget* parent = nullptr) : QWidget(parent), m_layout(new QVBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

    T* widget() const { return m_widget.data(); }

    void setWidget(T* widget)
    {
        if (widget == m_widget)
            return;
        if (m_widget) {
            m_layout->removeWidget(m_widget);
            delete m_widget;
            m_widget = nullptr;
        }
        if (!widget)
            return;
        setSizePolicy(widget->sizePolicy());
        setMaximumSize(widget->maximumSize());
        setMinimumSize(widget->minimumSize());
        m_widget = widget;
        m_layout->addWidget(widget);
    }

    // Removes the held widget from the holder without deleting it, for
    // owners that switch between widgets they keep themselves.
    T* takeWidget()
    {
        T* taken = m_widget.data();
        if (taken)
            m_layout->removeWidget(taken);
        m_widget = nullptr;
        return taken;
    }

    // With the flag set the holder asks for no space of its own.
    void setZeroSizeHint(bool on)
    {
        m_zeroSizeHint = on;
        updateGeometry();
    }
    bool hasZeroSizeHint() const { return m_zeroSizeHint; }

    QSize sizeHint() const override
    {
        if (!m_widget || m_zeroSizeHint)
            return QSize(0, 0);
        const QMargins m = m_layout->contentsMargins();
        return m_widget->sizeHint() + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

    QVBoxLayout* holderLayout() const { return m_layout; }

private:
    // Guarded, so that a child deleted by someone else is not deleted again.
    QPointer<T> m_widget;
    QVBoxLayout* m_layout;
    bool m_zeroSizeHint = false;
};
