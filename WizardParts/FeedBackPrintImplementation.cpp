// The feedback print widget's states and the print run with its outcome.
#include "WizardParts/FeedBackPrintImplementation.h"
#include "WizardParts/PrintButtonClicks.h"

#include "AppServices/Progress.h"
#include "AppServices/SignalForwarding.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/Labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

QHBoxLayout* centredRow(QWidget* widget)
{
    auto* row = new QHBoxLayout;
    row->addStretch(0);
    row->addWidget(widget);
    row->addStretch(0);
    return row;
}

} // namespace

QLabel* newPrintSettingsLink(const QString& linkText, QWidget* parent)
{
    auto* label = new QLabel(parent);
    if (!linkText.isEmpty()) {
        label->setText(QString("<a href=") + "print settings" + QString(">%1</a>").arg(linkText));
        applyDefaultFontSize(label);
    }
    return label;
}

// ---- PrintFeedBackWidget ----------------------------------------------------

PrintFeedBackWidget::PrintFeedBackWidget(QWidget* parent)
    : QWidget(parent), m_bar(new QProgressBar(this)), m_status(new QLabel(this)), m_button(new QPushButton(this))
{
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(200);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->hide();
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(300);
    m_status->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_status->hide();
    m_button->setText(translateToQString(m_buttonKey));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addLayout(centredRow(m_status));
    layout->addLayout(centredRow(m_button));
    sigfwd::connect(m_button, &QPushButton::clicked, this, [this] { onButtonClicked(); });
    // The button turns into the print's cancel at the first click.
    takeOnlySingleClicks(m_button);
}

PrintFeedBackWidget::~PrintFeedBackWidget() { detachProgress(); }

void PrintFeedBackWidget::onButtonClicked()
{
    if (!m_printing) {
        m_button->setText(translateToQString("CANCEL"));
        m_bar->setValue(0);
        m_status->clear();
        m_bar->show();
        m_status->show();
        m_printing = true;
        // The key that asked for the print must not cancel it: a second
        // Space or Return, or one held down, would press the button that
        // now cancels. The keyboard waits beside it, where Tab reaches the
        // cancel.
        if (window()->focusWidget() == m_button)
            setFocus(Qt::OtherFocusReason);
        printClicked();
        return;
    }
    m_button->setEnabled(false);
    m_bar->hide();
    m_status->setText(translateToQString("CANCELLING..."));
    if (m_progress)
        m_progress->cancel();
}

void PrintFeedBackWidget::attachProgress(Progress* progress)
{
    detachProgress();
    m_progress = progress;
    if (!progress)
        return;
    m_textConnection = makeScopedConnection(progress->connectTextSet(
        [this](const std::string& text) { m_status->setText(QString::fromUtf8(text.c_str())); }));
    m_valueConnection =
        makeScopedConnection(progress->connectValueSet([this](double percent) { m_bar->setValue(int(percent)); }));
}

void PrintFeedBackWidget::detachProgress()
{
    m_textConnection.reset();
    m_valueConnection.reset();
    m_progress = nullptr;
}

void PrintFeedBackWidget::reset()
{
    detachProgress();
    m_button->setText(translateToQString(m_buttonKey));
    m_bar->hide();
    m_status->hide();
    m_button->setEnabled(true);
    m_printing = false;
}

void PrintFeedBackWidget::showSuccess()
{
    m_status->setText(translateToQString("CHART SUCCESSFULLY SENT TO PROOFER."));
    m_status->show();
}

void PrintFeedBackWidget::setButtonText(const std::string& textKey)
{
    m_buttonKey = textKey;
    m_button->setText(translateToQString(textKey));
}

// ---- FeedBackPrintWidget ------------------------------------------------------

FeedBackPrintWidget::FeedBackPrintWidget(QWidget* parent, int feedbackMode, const QString& linkText)
    : QWidget(parent), m_feedbackMode(feedbackMode), m_feedBack(new PrintFeedBackWidget(this)),
      m_link(newPrintSettingsLink(linkText, this))
{
    if (feedbackMode == 0) {
        m_warning = new WarningWidget(this);
        m_warning->setMinimumWidth(300);
        m_warning->setMinimumHeight(100);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_feedBack, 0, Qt::AlignHCenter);
    layout->addWidget(m_link, 0, Qt::AlignHCenter);
    if (m_warning)
        layout->addWidget(m_warning, 0, Qt::AlignHCenter);
    makeLinksKeyboardAccessible(m_link);
    sigfwd::connect(m_link, &QLabel::linkActivated, this, [this](const QString&) { settingsRequested(); });
    m_feedBack->printClicked.connect([this] { printRequested(); });
}

FeedBackPrintWidget::~FeedBackPrintWidget() = default;

void FeedBackPrintWidget::printFinished(bool wasCancelled, const std::string& errorText, const std::string& messageText)
{
    const QString title = translateToQString("MESSAGE");
    if (!errorText.empty()) {
        const QString text = QString::fromUtf8(errorText.c_str());
        if (m_warning)
            m_warning->setWarning(text);
        else
            QMessageBox::warning(this, title, text, QMessageBox::Ok);
    } else if (!messageText.empty()) {
        const QString text = QString::fromUtf8(messageText.c_str());
        if (m_warning)
            m_warning->setMessage(text);
        else
            QMessageBox::information(this, title, text, QMessageBox::Ok);
    }
    if (wasCancelled)
        cancelled();
    m_feedBack->reset();
    m_link->setEnabled(true);
    if (!wasCancelled && errorText.empty() && messageText.empty())
        m_feedBack->showSuccess();
}

// ---- FeedBackPrintImplementation ------------------------------------------------

// Always centred, whatever placement a caller would ask for.
FeedBackPrintImplementation::FeedBackPrintImplementation(int feedbackMode)
    : PrintImplementation(1), m_feedbackMode(feedbackMode)
{}

FeedBackPrintImplementation::~FeedBackPrintImplementation() = default;

void FeedBackPrintImplementation::setPrintFunction(PrintFunction function, bool runInBackground)
{
    m_function = std::move(function);
    m_runInBackground = runInBackground;
}

QWidget* FeedBackPrintImplementation::createWidget(QWidget* parent)
{
    auto* widget = new FeedBackPrintWidget(parent, m_feedbackMode, m_linkText);
    m_printConnection = makeScopedConnection(widget->printRequested.connect([this] { printRequested(); }));
    m_settingsConnection = makeScopedConnection(widget->settingsRequested.connect([this] { settingsRequested(); }));
    m_cancelConnection = makeScopedConnection(widget->cancelled.connect([this] { printCancelled(); }));
    return widget;
}

void FeedBackPrintImplementation::print(QWidget* widget)
{
    auto* printWidget = dynamic_cast<FeedBackPrintWidget*>(widget);
    m_progress = boost::make_shared<ProgressQObject>(static_cast<QObject*>(nullptr));
    if (printWidget) {
        printWidget->linkLabel()->setEnabled(false);
        printWidget->feedBackWidget()->attachProgress(m_progress.get());
    }
    std::string message;
    const std::string error = runPrintFunction(m_function, m_progress.get(), message, m_runInBackground, widget);
    const bool cancelled = m_progress->isCancelled();
    if (printWidget)
        printWidget->printFinished(cancelled, error, message);
    m_progress.reset();
    printFinished();
}

void FeedBackPrintImplementation::resetWidget(QWidget* widget)
{
    if (auto* printWidget = dynamic_cast<FeedBackPrintWidget*>(widget))
        printWidget->feedBackWidget()->reset();
}

QAbstractButton* FeedBackPrintImplementation::printButton(QWidget* widget) const
{
    auto* printWidget = dynamic_cast<FeedBackPrintWidget*>(widget);
    return printWidget ? printWidget->feedBackWidget()->button() : nullptr;
}

void FeedBackPrintImplementation::setPrintButtonText(QWidget* widget, const std::string& textKey)
{
    if (auto* printWidget = dynamic_cast<FeedBackPrintWidget*>(widget))
        printWidget->feedBackWidget()->setButtonText(textKey);
}
