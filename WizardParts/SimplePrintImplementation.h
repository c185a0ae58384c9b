// Printing through a press front end: a print button with a settings link
// while idle, and a busy indicator with a text and an optional cancel button
// while the print runs; the outcome appears in a warning widget.
#pragma once

#include "WizardParts/PrintPage.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>

class Progress;
class ProgressQObject;
class QPushButton;
class QStackedLayout;
class ScopedConnection;
class WarningWidget;

namespace UiExtras {
class BusyIndicator;
}

class LabelWithWidthHint : public QLabel
{
public:
    LabelWithWidthHint(int widthHint, QWidget* parent) : QLabel(parent), m_widthHint(widthHint) {}
    QSize sizeHint() const override;

private:
    int m_widthHint;
};

class SimplePrintWidget : public QWidget
{
public:
    SimplePrintWidget(QWidget* parent, const QString& printText, const QString& linkText, const QString& busyText,
                      Qt::Alignment alignment);
    ~SimplePrintWidget() override;

    boost::signals2::signal<void()> settingsRequested;
    boost::signals2::signal<void()> printRequested;
    boost::signals2::signal<void()> cancelled;

    void startPrinting(Progress* progress, int withoutCancel);
    void printFinished(const std::string& errorText, const std::string& messageText);

    WarningWidget* warningWidget() const { return m_warning; }
    QPushButton* printButton() const { return m_printButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* busyLabel() const { return m_busyLabel; }
    QLabel* linkLabel() const { return m_link; }
    UiExtras::BusyIndicator* busyIndicator() const { return m_busyIndicator; }
    bool busy() const;

private:
    void onProgressText(const std::string& text);
    void onCancel();

    QStackedLayout* m_stack;
    QWidget* m_busyPage;
    UiExtras::BusyIndicator* m_busyIndicator;
    LabelWithWidthHint* m_busyLabel;
    QPushButton* m_cancelButton;
    QWidget* m_idlePage;
    QPushButton* m_printButton;
    QLabel* m_link;
    WarningWidget* m_warning;
    boost::shared_ptr<ScopedConnection> m_textConnection;
    Progress* m_progress = nullptr;
    QString m_busyText;
};

class SimplePrintImplementation : public PrintImplementation
{
public:
    explicit SimplePrintImplementation(int placement);
    ~SimplePrintImplementation() override;

    boost::signals2::signal<void()> settingsRequested;

    void setPrintText(const QString& text) { m_printText = text; }
    void setLinkText(const QString& text) { m_linkText = text; }
    void setBusyText(const QString& text) { m_busyText = text; }
    // Shown once a print ends without an error or a message of its own;
    // empty (the default): nothing is shown.
    void setSuccessText(const QString& text) { m_successText = text; }
    // Run mode 1 runs the function on a worker thread, any other on the GUI
    // thread; a non-zero withoutCancel shows no cancel button.
    void setPrintFunction(PrintFunction function, int runMode, int withoutCancel);

    QWidget* createWidget(QWidget* parent) override;
    void print(QWidget* widget) override;
    void resetWidget(QWidget* widget) override;
    QAbstractButton* printButton(QWidget* widget) const override;

private:
    PrintFunction m_function;
    QString m_printText;
    QString m_busyText;
    QString m_successText;
    boost::shared_ptr<ProgressQObject> m_progress;
    int m_runMode = 0;
    int m_withoutCancel = 1;
    QString m_linkText;
    boost::shared_ptr<ScopedConnection> m_printConnection;
    boost::shared_ptr<ScopedConnection> m_settingsConnection;
    boost::shared_ptr<ScopedConnection> m_cancelConnection;
};
