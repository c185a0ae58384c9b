// The pages of the press calibration wizard: the overprint chart (on the
// shared chart page), the check of the measurements (on the shared check
// page) and the profile's name, keywords and description.
#pragma once

#include "DigitalPresses/DPCWizardData.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"
#include "WizardParts/InlineMeasurementPrintPage.h"
#include "WizardParts/SelectProfileLayoutPage.h"

#include <QString>

#include <set>
#include <string>

class KeywordsListEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ScopedConnection;
class SimplePrintImplementation;

class DPCSelectOverprintChartPage : public SelectProfileLayoutPage
{
public:
    // A chart the library offers but that cannot be measured as a profile.
    static const char* const kExcludedChart;

    explicit DPCSelectOverprintChartPage(const DPCWizardDataPtr& data);
    ~DPCSelectOverprintChartPage() override;

    // Loads the chart whose layout name it gets; the wizard installs it.
    void setChartLoader(std::function<boost::shared_ptr<Measure::Model>(const std::string&)> loader);

    std::vector<std::string> mainCharts(ChartSize size) override;
    std::vector<TCMS::InkSetInk> inkSetInks() override;
    int inkSet() override;
    QString noChartsMessage() override;
    std::pair<double, double> pressDimensions() override;
    bool swapChartDimensions() override;

    int nextId() const override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    // The instrument whose charts are listed: "Generic" inline.
    std::string instrumentName() const;

private:
    DPCWizardDataPtr m_data;
};

// Prints the chosen chart on the press: by hand-over of its PDF files to
// the press's hot folder, or as an inline measurement job whose returned
// measurements go into the chart model.
class DPCPrintOverprintChartPage : public InlineMeasurementPrintPage
{
public:
    explicit DPCPrintOverprintChartPage(const DPCWizardDataPtr& data);
    ~DPCPrintOverprintChartPage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;
    void onShown() override;

    bool usesInlineMeasurement() override;
    InlineMeasurementSessionControlPtr startSession() override;
    boost::shared_ptr<PrintingPreferences> printingPreferences() override;
    InlineMeasurementSessionControlPtr resumableSession() override;
    bool taskRecordHook() override;

    // The print-only hand-over; the error text is empty on success.
    void print(Progress* progress, std::string& error);
    // False when a file of the job was already in the hot folder.
    bool printChart(Progress* progress);
    void showPrintSettings();
    // Takes the measurements the press returned into the chart model.
    void takeInlineMeasurements();

    boost::shared_ptr<SimplePrintImplementation> printOnlyImplementation() const { return m_printOnly; }

protected:
    void printDone() override;

private:
    DPCWizardDataPtr m_data;
    boost::shared_ptr<SimplePrintImplementation> m_printOnly;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

class CheckMeasurementsPage : public CheckProfileMeasurementsPage
{
public:
    explicit CheckMeasurementsPage(const DPCWizardDataPtr& data);
    ~CheckMeasurementsPage() override;

    boost::shared_ptr<Measure::Model> measuredModel() override;
    std::string chartName() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;

private:
    DPCWizardDataPtr m_data;
};

class SelectProfileNamePage : public DPCWizardPage
{
public:
    explicit SelectProfileNamePage(const DPCWizardDataPtr& data);
    ~SelectProfileNamePage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;

    const std::string& proposedName() const { return m_proposedName; }
    QLabel* instructionLabel() const { return m_instruction; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QPlainTextEdit* descriptionEdit() const { return m_descriptionEdit; }
    KeywordsListEdit* keywordsEdit() const { return m_keywordsEdit; }
    QCheckBox* addKeywordsCheckBox() const { return m_addKeywords; }

    void onAddKeywordsChanged(int state);

private:
    std::string m_proposedName;
    QLabel* m_instruction = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QPlainTextEdit* m_descriptionEdit = nullptr;
    KeywordsListEdit* m_keywordsEdit = nullptr;
    QCheckBox* m_addKeywords = nullptr;
    QString m_savedKeywordText;
};

// The configuration's default profile name made unique among the profiles
// of the database: "<substrate or <DEFAULT>>,<ink set>".
std::string proposedProfileName(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// The press, ink set, substrate and, when set, screening and ink type.
std::set<std::string> proposedProfileKeywords(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
// The layout whose chart file the path names: "<folder>/<layout>.it8".
std::string layoutNameOfChart(const std::string& chartPath);
// The name, or the first numbered variant of it, that no profile has.
std::string uniqueProfileName(const std::string& name);
