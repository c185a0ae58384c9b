// Button set, its captioned wrapper and the plus/minus pair.
#include "Widgets/PseudoSegmentedButton.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/Labels.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kButtonHeight = 22;
}

ButtonSet::ButtonSet() : QWidget(nullptr) { setFixedSize(0, 0); }

ButtonSet::~ButtonSet() = default;

void ButtonSet::addButton(const QPixmap& pixmap)
{
    auto* button = new QToolButton(this);
    button->setStyleSheet(QStringLiteral("QToolButton { min-width: 0px; padding-left: 0px; padding-right: 0px; }"));
    button->setFixedSize(m_buttonWidth, kButtonHeight);
    button->setIconSize(pixmap.size());
    button->setIcon(QIcon(pixmap));
    button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    button->setAutoRaise(m_autoRaise);
    button->setAutoExclusive(m_exclusive);
    button->setCheckable(m_exclusive);
    const int index = count();
    m_connections.push_back(
        makeScopedQtConnection(sigfwd::connect(button, &QAbstractButton::clicked, [this, index] { clicked(index); })));
    m_buttons.push_back(button);
    if (m_exclusive && count() == 2)
        m_buttons[0]->setChecked(true);
    layoutRow();
}

void ButtonSet::layoutRow()
{
    setFixedSize(count() == 0 ? 0 : count() * (m_buttonWidth - 1) + 1, count() == 0 ? 0 : kButtonHeight);
    for (int i = 0; i < count(); ++i) {
        m_buttons[std::size_t(i)]->setFixedSize(m_buttonWidth, kButtonHeight);
        m_buttons[std::size_t(i)]->setGeometry(i * (m_buttonWidth - 1), 0, m_buttonWidth, kButtonHeight);
    }
}

void ButtonSet::setExclusive(bool exclusive)
{
    m_exclusive = exclusive;
    for (QToolButton* button : m_buttons) {
        button->setCheckable(exclusive);
        button->setAutoExclusive(exclusive);
    }
}

void ButtonSet::setAutoRaise(bool autoRaise)
{
    m_autoRaise = autoRaise;
    for (QToolButton* button : m_buttons)
        button->setAutoRaise(autoRaise);
}

void ButtonSet::setButtonWidth(int width)
{
    m_buttonWidth = width;
    layoutRow();
}

int ButtonSet::checkedIndex() const
{
    for (int i = 0; i < count(); ++i)
        if (m_buttons[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

QToolButton* ButtonSet::buttonAt(int index) const
{
    return index >= 0 && index < count() ? m_buttons[std::size_t(index)] : nullptr;
}

QRect ButtonSet::buttonGeometry(int index) const
{
    const QToolButton* button = buttonAt(index);
    return button ? button->geometry() : QRect();
}

PseudoSegmentedButton::PseudoSegmentedButton(QWidget* parent, Qt::Alignment alignment) : QWidget(parent)
{
    m_buttonSet = new ButtonSet;
    m_caption = new ToolLabel(this);
    m_caption->setAlignment(alignment);
    m_caption->hide();
    resetFontSize(m_caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (alignment != Qt::AlignLeft)
        layout->setSpacing(3);
    layout->addWidget(m_buttonSet, 0, alignment);
    layout->addWidget(m_caption, 0, alignment);
    m_buttonSet->clicked.connect(clicked);
}

PseudoSegmentedButton::~PseudoSegmentedButton() = default;

void PseudoSegmentedButton::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->show();
}

void PseudoSegmentedButton::addButton(const QPixmap& pixmap) { m_buttonSet->addButton(pixmap); }

void PseudoSegmentedButton::setExclusive(bool exclusive) { m_buttonSet->setExclusive(exclusive); }

void PseudoSegmentedButton::setAutoRaise(bool autoRaise) { m_buttonSet->setAutoRaise(autoRaise); }

void PseudoSegmentedButton::setButtonWidth(int width) { m_buttonSet->setButtonWidth(width); }

void PseudoSegmentedButton::setButtonEnabled(int index, bool enabled)
{
    if (QToolButton* button = buttonAt(index))
        button->setEnabled(enabled);
}

void PseudoSegmentedButton::setButtonToolTip(int index, const QString& toolTip)
{
    if (QToolButton* button = buttonAt(index))
        button->setToolTip(toolTip);
}

void PseudoSegmentedButton::setCheckedIndex(int index)
{
    if (QToolButton* button = buttonAt(index))
        button->setChecked(true);
}

int PseudoSegmentedButton::checkedIndex() const { return m_buttonSet->checkedIndex(); }

QRect PseudoSegmentedButton::buttonGeometry(int index) const { return m_buttonSet->buttonGeometry(index); }

QToolButton* PseudoSegmentedButton::buttonAt(int index) const { return m_buttonSet->buttonAt(index); }

PlusMinusButton::PlusMinusButton(QWidget* parent) : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    addButton(QPixmap(QStringLiteral(":/PlusMinus_PlusIcon.png")));
    addButton(QPixmap(QStringLiteral(":/PlusMinus_MinusIcon.png")));
    clicked.connect([this](int index) {
        if (index == 0)
            plusClicked();
        else if (index == 1)
            minusClicked();
    });
}

PlusMinusButton::~PlusMinusButton() = default;

void PlusMinusButton::setPlusEnabled(bool enabled) { setButtonEnabled(0, enabled); }

void PlusMinusButton::setMinusEnabled(bool enabled) { setButtonEnabled(1, enabled); }

void PlusMinusButton::setButtonObjectNames(const QString& plusName, const QString& minusName)
{
    buttonAt(0)->setObjectName(plusName);
    buttonAt(1)->setObjectName(minusName);
}
