// A row of joined, mutually exclusive tool buttons and its model.
#pragma once

#include <QIcon>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <vector>

class QHBoxLayout;
class QToolButton;

namespace UiExtras {

class SegmentedButtonModel
{
public:
    SegmentedButtonModel();
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index) { m_selected = index; }

private:
    int m_selected = -1;
};

class SegmentedButton : public QWidget
{
    Q_OBJECT
public:
    // 1: one button is selected at a time.
    enum Behavior {
        Momentary = 0,
        SelectOne = 1
    };

    explicit SegmentedButton(Behavior behavior, QWidget* parent = nullptr);
    ~SegmentedButton() override;

    void SetModel(boost::shared_ptr<SegmentedButtonModel> model);
    boost::shared_ptr<SegmentedButtonModel> GetModel() const { return m_model; }
    // Appends; an index past the end appends, a negative one is ignored.
    void AddButton(const QIcon& icon, int index);
    Behavior GetBehavior() const { return m_behavior; }
    // Selects the button and reports it; an index out of range does nothing.
    void ClickButton(int index);
    void SetButtonEnabled(int index, bool enabled);
    void SetButtonTooltip(int index, const QString& toolTip);
    int ButtonCount() const { return int(m_buttons.size()); }

Q_SIGNALS:
    void SignalButtonClicked(int index);

private:
    QToolButton* buttonAt(int index) const;

    Behavior m_behavior;
    boost::shared_ptr<SegmentedButtonModel> m_model;
    std::vector<QToolButton*> m_buttons;
    QHBoxLayout* m_layout;
};

} // namespace UiExtras
