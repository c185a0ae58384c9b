// The print page's layout and the locking of the wizard around a print run.
#include "WizardParts/PrintPage.h"

#include "AppServices/OffGuiThread.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "View/ProgressDialog.h"
#include "Widgets/WarningWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <chrono>
#include <exception>
#include <future>
#include <thread>

PrintImplementation::~PrintImplementation() = default;

void PrintImplementation::setWidgetEnabled(QWidget* widget, bool enabled)
{
    if (widget)
        widget->setEnabled(enabled);
}

void PrintImplementation::resetWidget(QWidget*) {}

void PrintImplementation::setPrintButtonText(QWidget*, const std::string&) {}

QAbstractButton* PrintImplementation::printButton(QWidget*) const { return nullptr; }

Qt::Alignment PrintImplementation::alignment() const
{
    if (m_placement == 0)
        return Qt::AlignLeft;
    if (m_placement == 2)
        return Qt::AlignRight;
    return Qt::AlignHCenter;
}

PrintPage::PrintPage(QWidget* parent)
    : WizardWithHistoryPage(parent), m_layout(new QVBoxLayout(this)), m_description(new QLabel(this)),
      m_contentHolder(new WidgetHolder<QWidget>(this)), m_printHolder(new WidgetHolder<QWidget>(this)),
      m_warning(new WarningWidget(this)), m_bottomLabel(new QLabel(this))
{
    m_description->setWordWrap(true);
    m_bottomLabel->setWordWrap(true);
    m_layout->addWidget(m_description);
    m_layout->addWidget(m_contentHolder, 0, Qt::AlignHCenter);
    m_layout->addWidget(m_printHolder, 0, Qt::AlignHCenter);
    m_layout->addWidget(m_warning);
    m_layout->addStretch(1);
    m_layout->addWidget(m_bottomLabel);
}

PrintPage::~PrintPage()
{
    m_requestedConnection.reset();
    m_finishedConnection.reset();
}

QWidget* PrintPage::printWidget() const { return m_printHolder->widget(); }

QWidget* PrintPage::contentWidget() const { return m_contentHolder->widget(); }

void PrintPage::setImplementation(boost::shared_ptr<PrintImplementation> implementation)
{
    m_implementation = std::move(implementation);
    if (m_implementation) {
        const int indent = m_implementation->placement() == 0 ? pageHeaderSpacing() : 0;
        for (WidgetHolder<QWidget>* holder : {m_contentHolder, m_printHolder})
            holder->setContentsMargins(indent, 0, 0, 0);
        m_layout->removeWidget(m_contentHolder);
        m_layout->removeWidget(m_printHolder);
        m_layout->insertWidget(1, m_contentHolder, 0, m_implementation->alignment());
        m_layout->insertWidget(2, m_printHolder, 0, m_implementation->alignment());
    }
    m_requestedConnection.reset();
    m_finishedConnection.reset();
    if (m_implementation) {
        m_printHolder->setWidget(m_implementation->createWidget(this));
        m_requestedConnection =
            makeScopedConnection(m_implementation->printRequested.connect([this] { onPrintRequested(); }));
        m_finishedConnection =
            makeScopedConnection(m_implementation->printFinished.connect([this] { onPrintFinished(); }));
    } else {
        delete m_printHolder->takeWidget();
    }
    m_layout->update();
}

void PrintPage::setContentWidget(QWidget* widget)
{
    // The previous content stays alive: its owner may show it again later.
    if (QWidget* previous = m_contentHolder->takeWidget())
        previous->hide();
    m_contentHolder->setWidget(widget);
    if (widget)
        widget->show();
}

void PrintPage::setDescription(const QString& text) { m_description->setText(text); }
void PrintPage::setBottomText(const QString& text) { m_bottomLabel->setText(text); }
void PrintPage::setWarning(const QString& text) { m_warning->setWarning(text); }
bool PrintPage::hasWarning() const { return m_warning->hasWarning(); }

void PrintPage::setPrintEnabled(bool enabled)
{
    if (m_implementation)
        m_implementation->setWidgetEnabled(printWidget(), enabled);
}

void PrintPage::resetPrintWidget()
{
    if (m_implementation)
        m_implementation->resetWidget(printWidget());
}

void PrintPage::setPrintButtonText(const std::string& textKey)
{
    if (m_implementation)
        m_implementation->setPrintButtonText(printWidget(), textKey);
}

QWidget* PrintPage::controlThatGoesOn()
{
    QWidget* widget = printWidget();
    if (m_printing || m_printedSinceEntered || !m_implementation || !widget || !widget->isEnabled())
        return nullptr;
    QAbstractButton* button = m_implementation->printButton(widget);
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

void PrintPage::onEntered() { m_printedSinceEntered = false; }

void PrintPage::lockExtraControls() {}
void PrintPage::unlockExtraControls() {}
void PrintPage::aboutToPrint() {}
void PrintPage::printDone() {}

void PrintPage::onPrintRequested()
{
    m_printing = true;
    m_printExit = std::make_unique<WaitsEndedByExit>();
    if (auto* history = dynamic_cast<WizardWithHistory*>(wizard()))
        history->setRejectBlocked(true);
    if (wizard()) {
        QAbstractButton* back = wizard()->button(QWizard::BackButton);
        QAbstractButton* next = wizard()->button(QWizard::NextButton);
        m_backWasEnabled = back->isEnabled();
        m_nextWasEnabled = next->isEnabled();
        back->setEnabled(false);
        next->setEnabled(false);
    }
    lockExtraControls();
    {
        // What the page readies asks the proof server (its workflow): the
        // window's events go on meanwhile.
        const KeepGuiEventsGoing printRequest;
        aboutToPrint();
    }
    // Holds the implementation while it runs, whatever the handlers do.
    const boost::shared_ptr<PrintImplementation> implementation = m_implementation;
    if (implementation)
        implementation->print(printWidget());
}

void PrintPage::onPrintFinished()
{
    m_printing = false;
    m_printedSinceEntered = true;
    if (auto* history = dynamic_cast<WizardWithHistory*>(wizard()))
        history->setRejectBlocked(false);
    if (wizard()) {
        wizard()->button(QWizard::BackButton)->setEnabled(m_backWasEnabled);
        wizard()->button(QWizard::NextButton)->setEnabled(m_nextWasEnabled);
    }
    unlockExtraControls();
    // The page's step after the print (a measurement to take) is not for a
    // run that the application's exit is ending.
    const bool exitEnded = m_printExit && m_printExit->any();
    m_printExit.reset();
    if (!exitEnded)
        printDone();
    // The print control kept the keyboard: a Return meant for Next would
    // print the chart again.
    if (wizard() && isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == wizard() || wizard()->isAncestorOf(focus)) {
            for (const auto which : {QWizard::NextButton, QWizard::CommitButton, QWizard::FinishButton}) {
                QAbstractButton* goesOn = wizard()->button(which);
                if (goesOn && goesOn->isVisible() && goesOn->isEnabled()) {
                    goesOn->setFocus(Qt::OtherFocusReason);
                    break;
                }
            }
        }
    }
}

bool runTaskProcessingEvents(const std::function<void()>& task, QWidget* takesInput)
{
    // The wait is this call's own, whoever called it: on the GUI thread the
    // task goes to a worker while the events go on.
    const KeepGuiEventsGoing wait;
    const HoldUserInput hold(takesInput);
    runOffGuiThreadTakingInput(task);
    return !wait.endedByExit();
}

std::string runPrintFunction(const PrintFunction& function, Progress* progress, std::string& message,
                             bool runInBackground, QWidget* printControl)
{
    if (!function)
        return std::string();
    // Also over a function run in place: the event loops it runs (a press's
    // reply) are the print's wait as well.
    const HoldUserInput hold(printControl);
    try {
        if (runInBackground)
            runTaskProcessingEvents([&] { function(progress, message); });
        else
            function(progress, message);
    } catch (const std::exception& e) {
        // A failure without words must not read as a print that went well.
        const std::string text = e.what();
        return text.empty() ? localize("ERROR PRINTING CHART", std::string()) : text;
    } catch (...) {
        // Anything else thrown would end the program; it is a failed print.
        return "Unknown error";
    }
    return std::string();
}
