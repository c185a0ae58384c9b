// Sending a test chart to the proofer with a progress bar, a status line and
// one button that prints and, while printing, cancels; afterwards the
// outcome: an error, a message, a cancel or the success line.
#pragma once

#include "WizardParts/PrintPage.h"

#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>

class Progress;
class ProgressQObject;
class QLabel;
class QProgressBar;
class QPushButton;
class ScopedConnection;
class WarningWidget;

class PrintFeedBackWidget : public QWidget
{
public:
    explicit PrintFeedBackWidget(QWidget* parent);
    ~PrintFeedBackWidget() override;

    boost::signals2::signal<void()> printClicked;

    void attachProgress(Progress* progress);
    void detachProgress();
    void reset();
    void showSuccess();
    void setButtonText(const std::string& textKey);
    void onButtonClicked();

    QProgressBar* progressBar() const { return m_bar; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* button() const { return m_button; }
    bool printing() const { return m_printing; }

private:
    Progress* m_progress = nullptr;
    QProgressBar* m_bar;
    QLabel* m_status;
    QPushButton* m_button;
    bool m_printing = false;
    boost::shared_ptr<ScopedConnection> m_textConnection;
    boost::shared_ptr<ScopedConnection> m_valueConnection;
    std::string m_buttonKey = "PROOF TEST CHART";
};

class FeedBackPrintWidget : public QWidget
{
public:
    FeedBackPrintWidget(QWidget* parent, int feedbackMode, const QString& linkText);
    ~FeedBackPrintWidget() override;

    boost::signals2::signal<void()> cancelled;
    boost::signals2::signal<void()> settingsRequested;
    boost::signals2::signal<void()> printRequested;

    void printFinished(bool cancelled, const std::string& errorText, const std::string& messageText);
    PrintFeedBackWidget* feedBackWidget() const { return m_feedBack; }
    QLabel* linkLabel() const { return m_link; }
    WarningWidget* warningWidget() const { return m_warning; }
    int feedbackMode() const { return m_feedbackMode; }

private:
    int m_feedbackMode;
    PrintFeedBackWidget* m_feedBack;
    QLabel* m_link;
    WarningWidget* m_warning = nullptr;
};

class FeedBackPrintImplementation : public PrintImplementation
{
public:
    explicit FeedBackPrintImplementation(int feedbackMode);
    ~FeedBackPrintImplementation() override;

    boost::signals2::signal<void()> settingsRequested;

    void setLinkText(const QString& text) { m_linkText = text; }
    void setPrintFunction(PrintFunction function, bool runInBackground);

    QWidget* createWidget(QWidget* parent) override;
    void print(QWidget* widget) override;
    void resetWidget(QWidget* widget) override;
    void setPrintButtonText(QWidget* widget, const std::string& textKey) override;
    QAbstractButton* printButton(QWidget* widget) const override;

private:
    int m_feedbackMode;
    PrintFunction m_function;
    boost::shared_ptr<ProgressQObject> m_progress;
    bool m_runInBackground = false;
    QString m_linkText;
    boost::shared_ptr<ScopedConnection> m_printConnection;
    boost::shared_ptr<ScopedConnection> m_settingsConnection;
    boost::shared_ptr<ScopedConnection> m_cancelConnection;
};

// The settings link of both print widgets: rich text whose activation asks
// for the settings; an empty text gives an empty label.
QLabel* newPrintSettingsLink(const QString& linkText, QWidget* parent);
