// A row of small pixmap tool buttons that touch each other and look like
// one segmented control, with an optional caption underneath. Clicks are
// reported as the button's index.
#pragma once

#include "AppServices/Signals.h"

#include <QRect>
#include <QWidget>

#include <vector>

class QToolButton;
class ScopedConnection;
class ToolLabel;

class ButtonSet : public QWidget
{
public:
    ButtonSet();
    ~ButtonSet() override;

    void addButton(const QPixmap& pixmap);
    void setExclusive(bool exclusive);
    void setAutoRaise(bool autoRaise);
    void setButtonWidth(int width);
    // The first checked button, or -1.
    int checkedIndex() const;
    // Empty for an index out of range.
    QRect buttonGeometry(int index) const;
    QToolButton* buttonAt(int index) const;
    int count() const { return int(m_buttons.size()); }

    boost::signals2::signal<void(int)> clicked;

private:
    void layoutRow();

    std::vector<QToolButton*> m_buttons;
    bool m_exclusive = false;
    bool m_autoRaise = false;
    int m_buttonWidth = 26;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

class PseudoSegmentedButton : public QWidget
{
public:
    PseudoSegmentedButton(QWidget* parent, Qt::Alignment alignment);
    ~PseudoSegmentedButton() override;

    void setCaption(const QString& caption);
    ToolLabel* caption() const { return m_caption; }
    void addButton(const QPixmap& pixmap);
    void setExclusive(bool exclusive);
    void setAutoRaise(bool autoRaise);
    void setButtonWidth(int width);
    // These ignore an index out of range.
    void setButtonEnabled(int index, bool enabled);
    void setButtonToolTip(int index, const QString& toolTip);
    void setCheckedIndex(int index);
    int checkedIndex() const;
    QRect buttonGeometry(int index) const;
    QToolButton* buttonAt(int index) const;
    ButtonSet* buttonSet() const { return m_buttonSet; }

    boost::signals2::signal<void(int)> clicked;

private:
    ToolLabel* m_caption;
    ButtonSet* m_buttonSet;
};

// The add/remove pair: index 0 plus, index 1 minus.
class PlusMinusButton : public PseudoSegmentedButton
{
public:
    explicit PlusMinusButton(QWidget* parent = nullptr);
    ~PlusMinusButton() override;

    void setPlusEnabled(bool enabled);
    void setMinusEnabled(bool enabled);
    void setButtonObjectNames(const QString& plusName, const QString& minusName);

    boost::signals2::signal<void()> plusClicked;
    boost::signals2::signal<void()> minusClicked;
};
