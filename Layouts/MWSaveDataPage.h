// The measure wizard's last page: saves the measurements as CGATS (mode 0)
// or names the measurement handed back (mode 1).
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class MeasureRun;
class MeasureWizardModel;
class QLabel;
class QLineEdit;
class QPushButton;
class WarningWidget;

class MWSaveDataPage : public WizardWithHistoryPage
{
public:
    MWSaveDataPage(MeasureRun* run, const boost::shared_ptr<MeasureWizardModel>& model);

    int nextId() const override { return -1; }
    void initializePage() override;
    bool validatePage() override;
    void saveMeasurements();
    void onNameChanged(const QString& text);

    QLabel* instructionLabel() const { return m_instruction; }
    QPushButton* saveButton() const { return m_saveButton; }
    WarningWidget* warningWidget() const { return m_warning; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    bool measurementsSaved() const { return m_saved; }

private:
    MeasureRun* m_run;
    boost::shared_ptr<MeasureWizardModel> m_model;
    bool m_saved = false;
    QLabel* m_instruction = nullptr;
    QPushButton* m_saveButton = nullptr;
    WarningWidget* m_warning = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    bool m_nameConnected = false;
};
