// The simple print widget's idle and busy pages and the print run.
#include "WizardParts/SimplePrintImplementation.h"

#include "WizardParts/FeedBackPrintImplementation.h"
#include "WizardParts/PrintButtonClicks.h"

#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/Labels.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

QSize LabelWithWidthHint::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.setWidth(m_widthHint);
    return hint;
}

SimplePrintWidget::SimplePrintWidget(QWidget* parent, const QString& printText, const QString& linkText,
                                     const QString& busyText, Qt::Alignment alignment)
    : QWidget(parent), m_busyText(busyText)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_printButton = new QPushButton(printText);
    m_link = newPrintSettingsLink(linkText, nullptr);
    m_warning = new WarningWidget;
    m_warning->setMinimumLines(4);

    m_idlePage = new QWidget;
    auto* content = new QWidget(m_idlePage);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(m_printButton, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    contentLayout->addWidget(m_link, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    auto* idleLayout = new QVBoxLayout(m_idlePage);
    idleLayout->setContentsMargins(0, 0, 0, 0);
    idleLayout->addWidget(content, 0, alignment);
    idleLayout->addWidget(m_warning, 0, alignment);
    idleLayout->addStretch(0);

    m_busyPage = new QWidget;
    m_busyIndicator = new UiExtras::BusyIndicator(m_busyPage);
    m_busyLabel = new LabelWithWidthHint(200, m_busyPage);
    m_busyLabel->setText(busyText);
    applyDefaultFontSize(m_busyLabel);
    m_cancelButton = new QPushButton(translateToQString("CANCEL"), m_busyPage);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_busyIndicator);
    row->addWidget(m_busyLabel);
    row->addWidget(m_cancelButton);
    row->addStretch(0);
    auto* busyLayout = new QVBoxLayout(m_busyPage);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    busyLayout->addLayout(row);
    busyLayout->addStretch(0);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_idlePage);
    m_stack->addWidget(m_busyPage);
    m_stack->setCurrentWidget(m_idlePage);

    makeLinksKeyboardAccessible(m_link);
    sigfwd::connect(m_link, &QLabel::linkActivated, this, [this](const QString&) { settingsRequested(); });
    sigfwd::connect(m_printButton, &QPushButton::clicked, this, [this] { printRequested(); });
    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, [this] { onCancel(); });
    // The cancel button shows at the print button's first click.
    takeOnlySingleClicks(m_printButton);
    takeOnlySingleClicks(m_cancelButton);
}

SimplePrintWidget::~SimplePrintWidget() { m_textConnection.reset(); }

bool SimplePrintWidget::busy() const { return m_stack->currentWidget() == m_busyPage; }

void SimplePrintWidget::startPrinting(Progress* progress, int withoutCancel)
{
    m_progress = progress;
    m_cancelButton->setVisible(progress && withoutCancel == 0);
    m_cancelButton->setEnabled(true);
    // The print button goes with the idle page, and the keyboard would pass
    // to the cancel button: a second Space or Return of the key that asked
    // for the print would cancel it. It waits on the busy page instead,
    // where Tab reaches the cancel.
    QWidget* focus = window()->focusWidget();
    const bool hadTheKeyboard = focus && (focus == this || isAncestorOf(focus));
    m_stack->setCurrentWidget(m_busyPage);
    if (hadTheKeyboard)
        m_busyPage->setFocus(Qt::OtherFocusReason);
    m_textConnection.reset();
    if (progress)
        m_textConnection =
            makeScopedConnection(progress->connectTextSet([this](const std::string& text) { onProgressText(text); }));
    m_busyIndicator->Start();
    m_busyIndicator->show();
}

void SimplePrintWidget::onProgressText(const std::string& text)
{
    const QString progressText = QString::fromUtf8(text.c_str());
    m_busyLabel->setText(m_busyText.isEmpty() ? progressText : m_busyText + "\n" + progressText);
    if (layout())
        layout()->update();
}

void SimplePrintWidget::onCancel()
{
    if (!m_progress)
        return;
    m_progress->cancel();
    m_textConnection.reset();
    m_cancelButton->setEnabled(false);
    m_busyLabel->setText(translateToQString("CANCELLING..."));
    cancelled();
}

void SimplePrintWidget::printFinished(const std::string& errorText, const std::string& messageText)
{
    m_stack->setCurrentWidget(m_idlePage);
    m_busyIndicator->Stop();
    m_busyIndicator->hide();
    m_busyLabel->clear();
    m_textConnection.reset();
    m_progress = nullptr;
    if (!errorText.empty())
        m_warning->setWarning(QString::fromUtf8(errorText.c_str()));
    else
        m_warning->setMessage(QString::fromUtf8(messageText.c_str()));
}

SimplePrintImplementation::SimplePrintImplementation(int placement)
    : PrintImplementation(placement), m_printText(translateToQString("PRINT")),
      m_linkText(translateToQString("SETTINGS..."))
{}

SimplePrintImplementation::~SimplePrintImplementation() = default;

void SimplePrintImplementation::setPrintFunction(PrintFunction function, int runMode, int withoutCancel)
{
    m_function = std::move(function);
    m_runMode = runMode;
    m_withoutCancel = withoutCancel;
}

QWidget* SimplePrintImplementation::createWidget(QWidget* parent)
{
    auto* widget = new SimplePrintWidget(parent, m_printText, m_linkText, m_busyText, alignment());
    m_printConnection = makeScopedConnection(widget->printRequested.connect([this] { printRequested(); }));
    m_settingsConnection = makeScopedConnection(widget->settingsRequested.connect([this] { settingsRequested(); }));
    m_cancelConnection = makeScopedConnection(widget->cancelled.connect([this] { printCancelled(); }));
    return widget;
}

void SimplePrintImplementation::print(QWidget* widget)
{
    auto* printWidget = dynamic_cast<SimplePrintWidget*>(widget);
    m_progress = boost::make_shared<ProgressQObject>(static_cast<QObject*>(nullptr));
    if (printWidget)
        printWidget->startPrinting(m_progress.get(), m_withoutCancel);
    std::string message;
    const std::string error = runPrintFunction(m_function, m_progress.get(), message, m_runMode == 1, widget);
    // A print that went through says so: a front end that takes files into
    // a folder gives no sign of its own that the chart reached it.
    if (error.empty() && message.empty() && !m_progress->isCancelled())
        message = m_successText.toStdString();
    m_progress.reset();
    if (printWidget)
        printWidget->printFinished(error, message);
    printFinished();
}

QAbstractButton* SimplePrintImplementation::printButton(QWidget* widget) const
{
    auto* printWidget = dynamic_cast<SimplePrintWidget*>(widget);
    return printWidget ? printWidget->printButton() : nullptr;
}

void SimplePrintImplementation::resetWidget(QWidget* widget)
{
    if (auto* printWidget = dynamic_cast<SimplePrintWidget*>(widget))
        printWidget->warningWidget()->setWarning(QString());
}
