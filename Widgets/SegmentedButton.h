// The program's segmented control (joined, mutually exclusive icon buttons)
// with an optional caption. User clicks are reported as an index; a
// selection made by the program is not.
#pragma once

#include <QProxyStyle>
#include <QWidget>

#include "AppServices/Signals.h"

class ToolLabel;
class SegmentedButton;

class SegmentedButtonImpl
{
public:
    virtual ~SegmentedButtonImpl();
    virtual QWidget* widget() = 0;
    virtual void addButton(const QPixmap& pixmap) = 0;
    virtual int count() const = 0;
    virtual void setButtonEnabled(int index, bool enabled) = 0;
    virtual void setButtonToolTip(int index, const QString& toolTip) = 0;
    virtual int currentIndex() const = 0;
    virtual void setCurrentIndex(int index) = 0;
};

class SegmentedButton : public QWidget
{
public:
    explicit SegmentedButton(QWidget* parent = nullptr);
    ~SegmentedButton() override;

    void setCaption(const QString& caption);
    ToolLabel* caption() const { return m_caption; }
    void addButton(const QPixmap& pixmap);
    int count() const;
    void setButtonEnabled(int index, bool enabled);
    void setButtonToolTip(int index, const QString& toolTip);
    int currentIndex() const;
    void setCurrentIndex(int index);
    QWidget* control() const;

    boost::signals2::signal<void(int)> clicked;

private:
    ToolLabel* m_caption;
    std::unique_ptr<SegmentedButtonImpl> m_impl;
};

// Keeps icons in place while a button is pressed.
class DontShiftButtonIconWhenPushedProxyStyle : public QProxyStyle
{
public:
    DontShiftButtonIconWhenPushedProxyStyle();
    int pixelMetric(QStyle::PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    // The one shared instance, made on first use.
    static DontShiftButtonIconWhenPushedProxyStyle* instance();
};
