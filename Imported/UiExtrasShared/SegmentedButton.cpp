// The segmented control on plain tool buttons.
#include "Imported/UiExtrasShared/SegmentedButton.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace UiExtras {

SegmentedButtonModel::SegmentedButtonModel() = default;

SegmentedButton::SegmentedButton(Behavior behavior, QWidget* parent)
    : QWidget(parent), m_behavior(behavior), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

SegmentedButton::~SegmentedButton() = default;

void SegmentedButton::SetModel(boost::shared_ptr<SegmentedButtonModel> model) { m_model = std::move(model); }

void SegmentedButton::AddButton(const QIcon& icon, int index)
{
    if (index < 0)
        return;
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    // An icon that lists no sizes, such as a null icon, keeps the style's default size.
    if (!icon.availableSizes().isEmpty())
        button->setIconSize(icon.availableSizes().first());
    button->setCheckable(m_behavior == SelectOne);
    // Auto-exclusion works among siblings, so the buttons must share this widget as their parent.
    button->setAutoExclusive(m_behavior == SelectOne);
    // With two buttons, index 5 becomes 2. The same position goes to the vector and the layout,
    // which keeps their order equal.
    const auto at = std::size_t(std::min(index, ButtonCount()));
    m_buttons.insert(m_buttons.begin() + std::ptrdiff_t(at), button);
    m_layout->insertWidget(int(at), button);
    // The index is searched at click time, because a later insertion in front shifts it. The model
    // is set before the signal, so a slot reads the new selection.
    connect(button, &QToolButton::clicked, this, [this, button] {
        for (int i = 0; i < ButtonCount(); ++i)
            if (m_buttons[std::size_t(i)] == button) {
                if (m_model)
                    m_model->setSelectedIndex(i);
                Q_EMIT SignalButtonClicked(i);
            }
    });
}

// Null for an index out of range, which the callers test for.
QToolButton* SegmentedButton::buttonAt(int index) const
{
    return index >= 0 && index < ButtonCount() ? m_buttons[std::size_t(index)] : nullptr;
}

void SegmentedButton::ClickButton(int index)
{
    QToolButton* button = buttonAt(index);
    if (!button)
        return;
    // setChecked does not emit clicked, so the model and the signal have to be handled below.
    if (m_behavior == SelectOne)
        button->setChecked(true);
    if (m_model)
        m_model->setSelectedIndex(index);
    Q_EMIT SignalButtonClicked(index);
}

void SegmentedButton::SetButtonEnabled(int index, bool enabled)
{
    if (QToolButton* button = buttonAt(index))
        button->setEnabled(enabled);
}

void SegmentedButton::SetButtonTooltip(int index, const QString& toolTip)
{
    if (QToolButton* button = buttonAt(index))
        button->setToolTip(toolTip);
}

} // namespace UiExtras
