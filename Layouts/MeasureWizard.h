// The measure wizard: choose an overprint chart the connected instrument
// can measure, measure it page by page, check the measurements and save
// them as CGATS (mode 0) or hand them back as a named measurement (mode 1).
// The model holds what the wizard, its pages and the caller share.
#pragma once

#include "Widgets/WizardHistory.h"
#include "WizardParts/CheckProfileMeasurementsPage.h"
#include "WizardParts/SelectProfileLayoutPage.h"

#include "Imported/HueCoreShared/InkBooks.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

class ColorObjectModel;
class InkModel;
class LayoutModel;
class MeasureChartWizardPages;
class MeasureChartWizardPagesParams;
class ProfileModel;
class QLabel;
class QLineEdit;
class QPushButton;
class TCgats;
class WarningWidget;
class WizardStepGroup;

namespace Measure {
class Model;
} // namespace Measure

class MeasureWizardModel
{
public:
    MeasureWizardModel(int inkSet, int mode);
    MeasureWizardModel(const boost::shared_ptr<ColorObjectModel>& layout, int mode);
    virtual ~MeasureWizardModel();

    int mode() const { return m_mode; }
    boost::shared_ptr<ColorObjectModel> layoutModel() const { return m_layout; }
    int inkSet() const { return m_inkSet; }
    void setOfferSections(bool offer) { m_offerSections = offer; }
    bool offersSections() const { return m_offerSections; }
    // Without ink models, those of the ink-set inks are looked up.
    void setInks(const std::vector<TCMS::InkSetInk>& inkSetInks, const std::vector<boost::shared_ptr<InkModel>>& inks);
    bool inksChosen() const { return m_inksChosen; }
    const std::vector<TCMS::InkSetInk>& inkSetInks() const { return m_inkSetInks; }
    const std::vector<boost::shared_ptr<InkModel>>& inks() const { return m_inks; }
    void setMeasureParams(const boost::shared_ptr<MeasureChartWizardPagesParams>& params) { m_params = params; }
    boost::shared_ptr<MeasureChartWizardPagesParams> measureParams() const { return m_params; }
    void setMeasurements(const boost::shared_ptr<TCgats>& measurements) { m_measurements = measurements; }
    boost::shared_ptr<TCgats> measurements() const { return m_measurements; }
    void setMeasurementName(const std::string& name) { m_measurementName = name; }
    const std::string& measurementName() const { return m_measurementName; }
    // The folder of the file into which the summary page saved the
    // measurements; empty while they were not saved.
    void setSavedFolder(const std::string& folder) { m_savedFolder = folder; }
    const std::string& savedFolder() const { return m_savedFolder; }
    void setDefaultMeasurementName(const std::string& name) { m_defaultMeasurementName = name; }
    std::string defaultMeasurementName() const;
    void setNameSuffix(const std::string& suffix) { m_nameSuffix = suffix; }
    const std::string& nameSuffix() const { return m_nameSuffix; }
    void setUsedNames(const std::set<std::string>& names) { m_usedNames = names; }
    const std::set<std::string>& usedNames() const { return m_usedNames; }
    std::string windowTitleName() const;
    // The layout name of the loaded chart; empty before one is loaded.
    std::string loadedChartName() const;

    // The layouts of the model's ink set for the resolution (-1: any), the
    // instrument (exactly) and the protection, in the library's order.
    virtual std::vector<boost::shared_ptr<LayoutModel>> findLayouts(int resolution, const std::string& instrument,
                                                                    bool writeProtected);
    // A profile made from the chosen inks; null without chosen inks.
    virtual boost::shared_ptr<ProfileModel> createTemporaryProfile();
    // What the simulated instrument reads on the chart's patches (the sheet
    // of it printed last in the print world, blank paper when none), for a
    // chart of the profile's channels; null without chosen inks.
    virtual boost::shared_ptr<TCgats> createDummyMeasurements(const boost::shared_ptr<ProfileModel>& profile,
                                                              const boost::shared_ptr<Measure::Model>& chart);

private:
    int m_mode;
    boost::shared_ptr<ColorObjectModel> m_layout;
    int m_inkSet;
    bool m_inksChosen = false;
    std::vector<TCMS::InkSetInk> m_inkSetInks;
    std::vector<boost::shared_ptr<InkModel>> m_inks;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_params;
    boost::shared_ptr<TCgats> m_measurements;
    std::string m_measurementName;
    std::string m_savedFolder;
    std::string m_defaultMeasurementName;
    std::string m_nameSuffix;
    std::set<std::string> m_usedNames;
    bool m_offerSections = false;
};

class MeasureWizard;

class MWChooseLayoutPage : public SelectProfileLayoutPage
{
public:
    MWChooseLayoutPage(MeasureWizard* wizard, const boost::shared_ptr<MeasureWizardModel>& model);

    void initializePage() override;
    std::vector<std::string> mainCharts(ChartSize size) override;
    std::vector<std::string> preferredCharts(ChartSize size) override;
    std::vector<std::string> extraCharts(ChartSize size) override;
    std::vector<TCMS::InkSetInk> inkSetInks() override;
    int inkSet() override;
    std::vector<std::string> sections() override;
    void onSectionChanged(int index, const std::string& name) override;
    std::string pdfNameSuffix() override;

private:
    MeasureWizard* m_wizard;
    boost::shared_ptr<MeasureWizardModel> m_model;
};

class MWMeasurementResultsPage : public CheckProfileMeasurementsPage
{
public:
    MWMeasurementResultsPage(MeasureWizard* wizard, const boost::shared_ptr<MeasureWizardModel>& model);

    boost::shared_ptr<Measure::Model> measuredModel() override;
    std::string chartName() override;
    bool validatePage() override;

private:
    MeasureWizard* m_wizard;
    boost::shared_ptr<MeasureWizardModel> m_model;
};

class MWSaveDataPage : public WizardWithHistoryPage
{
public:
    MWSaveDataPage(MeasureWizard* wizard, const boost::shared_ptr<MeasureWizardModel>& model);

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
    MeasureWizard* m_wizard;
    boost::shared_ptr<MeasureWizardModel> m_model;
    bool m_saved = false;
    QLabel* m_instruction = nullptr;
    QPushButton* m_saveButton = nullptr;
    WarningWidget* m_warning = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    bool m_nameConnected = false;
};

class MeasureWizard : public WizardWithHistory
{
public:
    MeasureWizard(QWidget* parent, const boost::shared_ptr<MeasureWizardModel>& model);
    ~MeasureWizard() override;

    boost::shared_ptr<MeasureWizardModel> model() const { return m_model; }
    MWChooseLayoutPage* chooseLayoutPage() const { return m_chooseLayoutPage; }
    MWSaveDataPage* saveDataPage() const { return m_saveDataPage; }
    MWMeasurementResultsPage* measurementResultsPage() const { return m_resultsPage; }
    MeasureChartWizardPages* measurePages() const { return m_measurePages; }

    void cancelWizard() override;
    virtual QString saveInstructionsText();
    virtual void updateWindowTitle();
    // Loads the chosen chart and sets its measure pages up; the chart's
    // model, null when it cannot be read.
    boost::shared_ptr<Measure::Model> onChartSelected(const std::string& layoutName);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addChartPages(const boost::shared_ptr<TCgats>& dummyMeasurements);

    boost::shared_ptr<MeasureWizardModel> m_model;
    MeasureChartWizardPages* m_measurePages = nullptr;
    WizardStepGroups m_steps;
    boost::shared_ptr<WizardStepGroup> m_measureGroup;
    MWChooseLayoutPage* m_chooseLayoutPage = nullptr;
    MWSaveDataPage* m_saveDataPage = nullptr;
    MWMeasurementResultsPage* m_resultsPage = nullptr;
};

// The measured chart with its layout and the instrument's measurement
// condition; null when the chart model gives no CGATS.
boost::shared_ptr<TCgats> exportMeasuredChart(const boost::shared_ptr<Measure::Model>& chart);
