// The segmented control over the imported widget library's control.
#include "Widgets/SegmentedButton.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/Labels.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include "Imported/UiExtrasShared/SegmentedButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

class UiExtrasSegmentedButtonImpl : public SegmentedButtonImpl
{
public:
    explicit UiExtrasSegmentedButtonImpl(SegmentedButton* owner)
        : m_owner(owner), m_button(new UiExtras::SegmentedButton(UiExtras::SegmentedButton::Behavior(1), owner))
    {
        m_button->SetModel(boost::shared_ptr<UiExtras::SegmentedButtonModel>(new UiExtras::SegmentedButtonModel));
        m_connection = makeScopedQtConnection(sigfwd::connect(m_button, &UiExtras::SegmentedButton::SignalButtonClicked,
                                                              [this](int index) { onButtonClicked(index); }));
    }

    QWidget* widget() override { return m_button; }

    void addButton(const QPixmap& pixmap) override
    {
        m_button->AddButton(QIcon(pixmap), m_count);
        ++m_count;
        if (m_count == 1)
            m_button->setStyleSheet(pixmap.width() % 2 == 0
                                        ? QStringLiteral("QToolButton { min-width:25px; padding-left:0px; "
                                                         "padding-right:0px; }")
                                        : QStringLiteral("QToolButton { min-width:25px; padding-left:0px; "
                                                         "padding-right:1px; }"));
        for (QToolButton* button : m_button->findChildren<QToolButton*>())
            button->setStyle(DontShiftButtonIconWhenPushedProxyStyle::instance());
        if (m_count == 1 && m_button->GetBehavior() == 1) {
            m_currentIndex = 0;
            m_button->ClickButton(0);
        }
    }

    int count() const override { return m_count; }
    void setButtonEnabled(int index, bool enabled) override { m_button->SetButtonEnabled(index, enabled); }
    void setButtonToolTip(int index, const QString& toolTip) override { m_button->SetButtonTooltip(index, toolTip); }
    int currentIndex() const override { return m_currentIndex; }

    void setCurrentIndex(int index) override
    {
        if (index >= m_count)
            return;
        m_currentIndex = index;
        m_emitClicks = false;
        m_button->ClickButton(index);
        m_emitClicks = true;
    }

private:
    void onButtonClicked(int index)
    {
        m_currentIndex = index;
        if (m_emitClicks)
            m_owner->clicked(index);
    }

    SegmentedButton* m_owner;
    UiExtras::SegmentedButton* m_button;
    int m_count = 0;
    int m_currentIndex = -1;
    bool m_emitClicks = true;
    boost::shared_ptr<ScopedConnection> m_connection;
};

} // namespace

SegmentedButtonImpl::~SegmentedButtonImpl() = default;

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent)
{
    m_caption = new ToolLabel(this);
    m_caption->setAlignment(Qt::AlignHCenter);
    m_caption->hide();
    resetFontSize(m_caption);
    m_impl = std::make_unique<UiExtrasSegmentedButtonImpl>(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_impl->widget(), 0, Qt::AlignHCenter);
    layout->addWidget(m_caption, 0, Qt::AlignHCenter);
}

SegmentedButton::~SegmentedButton()
{
    // The control is a Qt child: end the implementation's connection while
    // the control still exists.
    m_impl.reset();
}

void SegmentedButton::setCaption(const QString& caption)
{
    m_caption->setText(caption);
    m_caption->show();
}

void SegmentedButton::addButton(const QPixmap& pixmap) { m_impl->addButton(pixmap); }

int SegmentedButton::count() const { return m_impl->count(); }

void SegmentedButton::setButtonEnabled(int index, bool enabled) { m_impl->setButtonEnabled(index, enabled); }

void SegmentedButton::setButtonToolTip(int index, const QString& toolTip) { m_impl->setButtonToolTip(index, toolTip); }

int SegmentedButton::currentIndex() const { return m_impl->currentIndex(); }

void SegmentedButton::setCurrentIndex(int index) { m_impl->setCurrentIndex(index); }

QWidget* SegmentedButton::control() const { return m_impl->widget(); }

DontShiftButtonIconWhenPushedProxyStyle::DontShiftButtonIconWhenPushedProxyStyle() = default;

int DontShiftButtonIconWhenPushedProxyStyle::pixelMetric(QStyle::PixelMetric metric, const QStyleOption* option,
                                                         const QWidget* widget) const
{
    if (metric == QStyle::PM_ButtonShiftHorizontal || metric == QStyle::PM_ButtonShiftVertical)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

DontShiftButtonIconWhenPushedProxyStyle* DontShiftButtonIconWhenPushedProxyStyle::instance()
{
    // Lives until the process ends, shared by every segmented button.
    static auto* style = new DontShiftButtonIconWhenPushedProxyStyle;
    return style;
}
