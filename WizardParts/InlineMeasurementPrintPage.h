// The print step of the press wizards: prints a chart the ordinary way, or
// hands it to a press with a built-in spectrophotometer as a job ticket and
// waits until the press returns the chart's measurements. An unfinished
// session handed back by a resumed wizard is waited for instead of printing
// again. Derived pages decide the mode, make the session and know the
// press's printing preferences.
#pragma once

#include "WizardParts/InlineMeasurementSession.h"
#include "WizardParts/PrintPage.h"

#include <boost/shared_ptr.hpp>

#include <string>

class PrintingPreferences;
class ScopedConnection;
class SimplePrintImplementation;

class InlineMeasurementPrintPage : public PrintPage
{
public:
    explicit InlineMeasurementPrintPage(QWidget* parent = nullptr);
    ~InlineMeasurementPrintPage() override;

    void setOfflinePrintImplementation(boost::shared_ptr<PrintImplementation> implementation);
    boost::shared_ptr<PrintImplementation> offlinePrintImplementation() const { return m_offlineImplementation; }
    void setOfflineContentWidget(QWidget* widget) { m_offlineContent = widget; }
    QWidget* offlineContentWidget() const { return m_offlineContent; }
    boost::shared_ptr<SimplePrintImplementation> inlinePrintImplementation() const { return m_inlineImplementation; }
    void setInlineContentWidget(QWidget* widget) { m_inlineContent = widget; }
    QWidget* inlineContentWidget() const { return m_inlineContent; }

    InlineMeasurementSessionControlPtr pendingSession() const { return m_pendingSession; }
    InlineMeasurementSessionControlPtr currentSession() const { return m_currentSession; }

    void initializePage() override;
    void onResumed() override;
    void onShown() override;

    virtual bool usesInlineMeasurement() = 0;
    virtual InlineMeasurementSessionControlPtr startSession() = 0;
    virtual boost::shared_ptr<PrintingPreferences> printingPreferences() = 0;
    virtual InlineMeasurementSessionControlPtr resumableSession();
    // Runs on the worker thread that makes the ticket: must not touch widgets.
    virtual std::string cgatsDescriptor();
    virtual bool taskRecordHook() = 0;

    // The print function of the inline implementation.
    void printAndMeasure(Progress* progress, std::string& message);
    // Makes the chart's ticket; empty unless every step worked.
    JsonStructPtr makeChartTicket(const InlineMeasurementSessionControlPtr& session,
                                  const boost::shared_ptr<PrintingPreferences>& prefs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runInlineMeasurement(Progress* progress, std::string& message, InlineMeasurementSessionControlPtr session);
    void onPrintCancelled();
    void setNextEnabled(bool enabled);

    boost::shared_ptr<PrintImplementation> m_offlineImplementation;
    QWidget* m_offlineContent = nullptr;
    boost::shared_ptr<SimplePrintImplementation> m_inlineImplementation;
    QWidget* m_inlineContent = nullptr;
    InlineMeasurementSessionControlPtr m_pendingSession;
    InlineMeasurementSessionControlPtr m_currentSession;
    boost::shared_ptr<ScopedConnection> m_cancelConnection;
};
