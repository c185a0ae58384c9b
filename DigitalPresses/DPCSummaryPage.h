// The last page of the calibration wizard: makes the profile from the
// measured chart, gives it its keywords and description, assigns it to the
// configuration and creates the chosen colour strategies, reporting each
// result or the first error.
#pragma once

#include "DigitalPresses/DPCWizardData.h"

#include <QString>

#include <string>

class Progress;
class QLabel;
class WarningWidget;

class DPCSummaryPage : public DPCWizardPage
{
public:
    explicit DPCSummaryPage(const DPCWizardDataPtr& data);
    ~DPCSummaryPage() override;

    void initializePage() override;
    bool autoAdvanceOnResume() override;

    // Builds and saves the profile; throws Exceptions::Exception on every
    // failure. Runs on a worker thread.
    void createProfile(const std::string& name, Progress* progress);

    QLabel* congratulationsLabel() const { return m_congratulations; }
    WarningWidget* warning() const { return m_warning; }
    QLabel* profileLabel() const { return m_profileLabel; }
    QLabel* strategiesLabel() const { return m_strategiesLabel; }
    // The text of the last warning shown, empty when none.
    const QString& warningText() const { return m_warningText; }
    bool succeeded() const { return m_succeeded; }

private:
    void fail(const QString& text);
    // False after a failure (shown in the warning).
    bool createStrategies(const std::string& profileName, Progress* root, int steps);

    QLabel* m_congratulations = nullptr;
    WarningWidget* m_warning = nullptr;
    QLabel* m_profileLabel = nullptr;
    QLabel* m_strategiesLabel = nullptr;
    QString m_warningText;
    bool m_succeeded = true;
};

// "M0" to "M3" for the conditions 0 to 3, empty otherwise.
std::string measurementConditionText(int condition);
