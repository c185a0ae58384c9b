// Context stack widget: building the breadcrumb from the window's context
// stack, the links back, and the clickable active context.
#include "Controller/ContextStackWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Controller/ContextArea.h"
#include "Controller/ContextController.h"
#include "View/TranslatedTexts.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/Labels.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

} // namespace

ActiveContextLabel::ActiveContextLabel(QWidget* parent) : QLabel(parent)
{
    // A title is a name, never markup.
    setTextFormat(Qt::PlainText);
}

ActiveContextLabel::~ActiveContextLabel() = default;

void ActiveContextLabel::setContext(ContextController* context)
{
    m_context = context;
    const bool wanted = context && context->canAdd();
    if (wanted == m_pointingHand)
        return;
    if (wanted)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    m_pointingHand = wanted;
}

void ActiveContextLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    setContext(m_context);
}

void ActiveContextLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (m_context && m_context->canAdd() && event->button() == Qt::LeftButton)
        m_context->requestAdd();
}

ContextWidget::ContextWidget(ContextStackWidget* parent, const std::string& title) : QWidget(parent)
{
    const QString text = fromUtf8(title);
    m_link = new HyperLink(this, text, text);
    m_link->setObjectName(text);
    resetFontSize(m_link);
    m_link->setToolTip(translateReplacingToQString("BACK TO %1", {"%1", title}, std::string()));
    m_separator = new QLabel(QStringLiteral(">"), this);
    resetFontSize(m_separator);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_link);
    layout->addWidget(m_separator);
}

ContextWidget::~ContextWidget() = default;

ContextStackWidget::ContextStackWidget(ContextTitleArea* parent) : QWidget(parent)
{
    m_iconLabel = new ActiveContextLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("ACTIVE CONTEXT ICON"));
    m_nameLabel = new ActiveContextLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("ACTIVE CONTEXT NAME"));
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    m_stateTextLabel = new QLabel(this);
    m_stateTextLabel->setTextFormat(Qt::PlainText);
    resetFontSize(m_stateTextLabel);
    m_gap = new StrutWidget(this, Qt::Horizontal, 30);
    m_stateIconLabel = new QLabel(this);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->addSpacing(2);
    m_layout->addWidget(m_iconLabel);
    m_layout->addWidget(m_nameLabel);
    m_layout->addWidget(m_gap);
    m_layout->addWidget(m_stateIconLabel);
    m_layout->addWidget(m_stateTextLabel);
}

ContextStackWidget::~ContextStackWidget() { m_linkConnections.clear(); }

void ContextStackWidget::setContextStack(const std::vector<ContextController*>& stack)
{
    setUpdatesEnabled(false);
    m_linkConnections.clear();
    for (ContextWidget* link : m_links) {
        link->link()->setText(QString());
        m_layout->removeWidget(link);
        link->hide();
        // Later: the click that leads here may come from this very link.
        link->deleteLater();
    }
    m_links.clear();
    QWidget* const tail[] = {m_iconLabel, m_nameLabel, m_gap, m_stateIconLabel, m_stateTextLabel};
    for (QWidget* w : tail)
        m_layout->removeWidget(w);

    for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
        ContextController* context = stack[i];
        auto* link = new ContextWidget(this, context->title());
        m_links.push_back(link);
        m_layout->addWidget(link);
        m_linkConnections.push_back(makeScopedQtConnection(sigfwd::connect(
            link->link(), &QLabel::linkActivated, [this, context] { Q_EMIT contextClicked(context); })));
    }
    for (QWidget* w : tail)
        m_layout->addWidget(w);

    ContextController* top = stack.empty() ? nullptr : stack.back();
    const QPixmap icon = top ? top->smallIcon() : QPixmap();
    m_iconLabel->setPixmap(icon);
    m_iconLabel->setFixedSize(icon.size());
    m_nameLabel->setText(top ? fromUtf8(top->title()) : QString());
    m_iconLabel->setContext(top);
    m_nameLabel->setContext(top);
    m_stateIconLabel->setPixmap(top ? top->stateIcon() : QPixmap());
    m_stateTextLabel->setText(top ? fromUtf8(top->stateText()) : QString());

    m_stack = stack;
    setUpdatesEnabled(true);
}

void ContextStackWidget::refresh()
{
    const std::vector<ContextController*> stack = m_stack;
    setContextStack(stack);
}
