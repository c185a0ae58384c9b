/*
 * Runs the chart measuring wizard for one profile section and hands the results back. Callers that
 * know ink models alone enter through measureChartForSection, which looks the inks up in the
 * colour library and calls runOctavaneMeasureWizard; that builds the model, shows the dialog and
 * returns the model if it holds measurements. Wizard and caller share the model, so the results
 * can be read once the dialog is gone. On the results page the wizard refuses to go on when the
 * measured patches are all nearly one colour.
 */
#include "Octavane/Views/OctavaneMeasureWizard.h"
#include "Octavane/Views/OctavaneMeasureSection.h"

#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Measurement.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Models/InkModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutNames.h"
#include "Layouts/MWMeasurementResultsPage.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

// For section VIOLET the default name is "VIOLET" plus the localized word for measured, and the
// suffix is " VIOLET". Kind 0, CMYK, gets no suffix.
OctavaneMeasureWizardModel::OctavaneMeasureWizardModel(int kind, const std::string& sectionName,
                                                       const std::vector<TCMS::InkSetInk>& inkSetInks,
                                                       const std::vector<boost::shared_ptr<InkModel>>& inks,
                                                       const std::set<std::string>& names, int mode)
    : MeasureWizardModel(0, mode), m_kind(kind), m_sectionName(sectionName)
{
    setInks(inkSetInks, inks);
    setDefaultMeasurementName(sectionName + " " + localize("MEASURED", ""));
    if (kind != 0)
        setNameSuffix(" " + sectionName);
    setUsedNames(names);
}

OctavaneMeasureWizardModel::~OctavaneMeasureWizardModel() = default;

OctavaneMeasureWizard::OctavaneMeasureWizard(QWidget* parent,
                                             const boost::shared_ptr<OctavaneMeasureWizardModel>& model)
    : MeasureWizard(parent, model), m_octavaneModel(model)
{
    setWindowTitle(
        translateToQString("MEASURE DATA FOR SECTION '%1'").arg(QString::fromStdString(model->sectionName())));
    // The lambda captures this, so the connection is kept in a member and must not outlive the
    // wizard. Without a layout page there is nothing to follow.
    if (MWChooseLayoutPage* page = chooseLayoutPage())
        m_layoutConnection = page->layoutChanged.connect([this](const std::string& name) { updateChartButtons(name); });
}

OctavaneMeasureWizard::~OctavaneMeasureWizard() = default;

QString OctavaneMeasureWizard::saveInstructionsText()
{
    return translateToQString("MEASUREMENTS FOR SECTION %1 MADE SUCCESSFULLY. THEY WILL BE ADDED TO THE LIST OF "
                              "MEASUREMENTS FOR THIS SECTION. IF YOU WANT TO SAVE THE MEASUREMENTS YOU'VE MADE TO "
                              "FILE, CLICK THE BUTTON BELOW.")
        .arg(QString::fromStdString(m_octavaneModel->sectionName()));
}

// The question is asked in mode 1, the mode runOctavaneMeasureWizard sets; other modes keep the
// base behaviour. Answering No leaves the wizard open. Yes calls QDialog::reject by its qualified
// name, which bypasses overrides in the classes between, and exec then returns Rejected.
void OctavaneMeasureWizard::cancelWizard()
{
    if (m_octavaneModel->mode() != 1) {
        MeasureWizard::cancelWizard();
        return;
    }
    if (QMessageBox::question(this, translateToQString("CHROMAPLAN"),
                              translateToQString("YOU WILL NOT BE ABLE TO USE ANY MEASUREMENTS YOU HAVE MADE IN AN "
                                                 "OCTAVANE PROFILE. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        QDialog::reject();
}

// Compares each measured patch with the first measured one and stops at the first that lies more
// than 3.0 away. From (95, 0, -2) to (91, 3, -2) the distance is 5, so that chart passes as having
// different colours. Patches are not compared with each other, so two of them may be up to 6 apart
// and still count as one colour. The first patch's values are left in lab even when the answer is
// false.
bool measuresAsOneColour(Measure::Model& chart, double lab[3])
{
    int measured = 0;
    for (int i = 0; i < chart.nrSamples(); ++i) {
        const double* value = chart.sample(unsigned(i))->measurement(4)->measurement();
        if (!value)
            continue;
        if (measured++ == 0) {
            std::copy(value, value + 3, lab);
            continue;
        }
        if (std::hypot(value[0] - lab[0], value[1] - lab[1], value[2] - lab[2]) > 3.0)
            return false;
    }
    // A single measured patch, or none, gives nothing to compare and must not count as a blank
    // chart.
    return measured >= 2;
}

// Qt calls this before leaving a page forwards or finishing, and false keeps the user on the page.
// The chart check comes first, so the base class does not process a chart that was refused.
bool OctavaneMeasureWizard::validateCurrentPage()
{
    if (currentId() == ResultsPageId && !checkMeasuredChart())
        return false;
    return MeasureWizard::validateCurrentPage();
}

// True also when there is no results page or no measured model: this check stops uniform charts
// alone and leaves absent data to others.
bool OctavaneMeasureWizard::checkMeasuredChart()
{
    MWMeasurementResultsPage* results = measurementResultsPage();
    const boost::shared_ptr<Measure::Model> chart =
        results ? results->measuredModel() : boost::shared_ptr<Measure::Model>();
    double lab[3] = {0, 0, 0};
    if (!chart || !measuresAsOneColour(*chart, lab))
        return true;
    // Such data would become the section's measurements of its inks.
    QMessageBox::warning(this, translateToQString("MESSAGE"),
                         translateToQString("EVERY PATCH OF THE CHART MEASURES THE SAME COLOR (L %1, A %2, B %3). THE "
                                            "CHART HAS NOT BEEN PRINTED, OR ANOTHER SHEET WAS MEASURED. PRINT THE "
                                            "CHART, THEN MEASURE IT AGAIN.")
                             .arg(lab[0], 0, 'f', 1)
                             .arg(lab[1], 0, 'f', 1)
                             .arg(lab[2], 0, 'f', 1),
                         QMessageBox::Ok);
    return false;
}

// Sets no title; it brings the chart buttons in line with the loaded chart or, when none is named,
// with the layout selected on the page.
void OctavaneMeasureWizard::updateWindowTitle()
{
    const std::string chosen = m_octavaneModel->loadedChartName();
    updateChartButtons(chosen.empty() && chooseLayoutPage() ? chooseLayoutPage()->currentLayoutName() : chosen);
}

// A name other than the legacy one, an empty name included, enables all three actions: 1 + 2 + 4 =
// 7.
void OctavaneMeasureWizard::updateChartButtons(const std::string& layoutName)
{
    // VIEW CHART (1), SHOW FILE INFO (2) and SAVE CHART AS PDF... (4) make no
    // sense for the legacy layout, which has no chart files of its own.
    if (MWChooseLayoutPage* page = chooseLayoutPage())
        page->setActionsState(layoutName == legacyLayoutName() ? 0 : 7, true);
}

boost::shared_ptr<OctavaneMeasureWizardModel>
runOctavaneMeasureWizard(QWidget* parent, int kind, const std::string& sectionName,
                         const std::vector<TCMS::InkSetInk>& inkSetInks,
                         const std::vector<boost::shared_ptr<InkModel>>& inks, const std::set<std::string>& names)
{
    // Mode 1 makes cancelWizard ask before closing.
    auto model = boost::make_shared<OctavaneMeasureWizardModel>(kind, sectionName, inkSetInks, inks, names, 1);
    // The chart the sections page has just written for the section is the
    // one to measure; another chart would read as blank paper.
    if (const auto layout = findLayout(legacyLayoutName()))
        model->setLayoutModel(layout);
    // Null stands both for a cancelled wizard and for one finished without measurements, so
    // measureChartForSection returns false for either.
    OctavaneMeasureWizard wizard(parent, model);
    if (wizard.exec() != QDialog::Accepted || !model->measurements())
        return {};
    return model;
}

// The three output pointers must not be null; they are written on success and left untouched when
// the result is false.
bool measureChartForSection(QWidget* parent, int kind, const std::string& sectionName,
                            const std::vector<boost::shared_ptr<InkModel>>& inks, const std::set<std::string>& names,
                            boost::shared_ptr<TCgats>* measurements, std::string* measurementName,
                            std::string* savedFolder)
{
    const TCMSLibraryPtr library =
        ColorSettingsControl::instance() ? ColorSettingsControl::instance()->cmsLibrary() : TCMSLibraryPtr();
    // A null entry keeps the place of an ink that is null or not found, and the search below
    // detects it.
    std::vector<TInk*> libraryInks;
    for (const boost::shared_ptr<InkModel>& ink : inks)
        libraryInks.push_back(ink ? TIDB_GetInk(library, ink->bookName().c_str(), ink->inkName().c_str()) : nullptr);
    // Without a library ink for each, the wizard keeps the ink models alone.
    std::vector<TCMS::InkSetInk> inkSetInks;
    if (std::find(libraryInks.begin(), libraryInks.end(), nullptr) == libraryInks.end())
        inkSetInks = TIDB_GetInkSetInks(library, libraryInks);
    // The library inks are released here, after the ink-set inks have been derived from them;
    // releasing them earlier would hand dead pointers to that call.
    for (TInk* ink : libraryInks)
        if (ink)
            TInk_Kill(ink);
    const auto model = runOctavaneMeasureWizard(parent, kind, sectionName, inkSetInks, inks, names);
    if (!model)
        return false;
    *measurements = model->measurements();
    *measurementName = model->measurementName();
    *savedFolder = model->savedFolder();
    return true;
}
