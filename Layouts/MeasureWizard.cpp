// The measure wizard: its pages in order, its steps and its title.
#include "Layouts/MeasureWizard.h"

#include "Imported/PrintWorld/ChartSheets.h"

#include "AppServices/PathHelpers.h"
#include "Models/LayoutModel.h"
#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QMessageBox>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <ostream>
#include <sstream>

// ---- wizard -----------------------------------------------------------------

MeasureWizard::MeasureWizard(QWidget* parent, const boost::shared_ptr<MeasureWizardModel>& model)
    : WizardWithHistory(parent), m_model(model)
{
    setDefaultSize(QSize(1280, 800), 0);
    setSecondSize(QSize(800, 600));
    setPixmap(QWizard::BackgroundPixmap, QPixmap(":/background_chromacore.png"));
    auto start = boost::make_shared<WizardStepGroup>(translateToQString("START"));
    m_measureGroup = boost::make_shared<WizardStepGroup>(translateToQString("MEASURE"));
    auto finish = boost::make_shared<WizardStepGroup>(translateToQString("FINISH"));
    const auto params = boost::make_shared<MeasureChartWizardPagesParams>(FirstMeasurePageId, MeasurePageIdRange,
                                                                          ResultsPageId, m_measureGroup, 0, 3, true);
    // The model and the measure pages share this one params object: onChartSelected loads a chart
    // into it through the model, and the pages are built on the same object. From here on the
    // model takes the window title's name from the loaded chart and no longer from the layout.
    m_model->setMeasureParams(params);
    m_measurePages = new MeasureChartWizardPages(this, params);
    // The chart is loaded from its layout's reference file; its pages are
    // headed with the layout's name, not the file's path.
    m_measurePages->setPageCallback([this](int page, int pages) {
        const QString name = QString::fromStdString(m_model->loadedChartName());
        // Both values go into one arg call, which replaces them in a single pass, so a "%1" inside
        // a chart name is left as it is. Page 2 of a three-page chart "Test" gives "MEASURE PAGE 2
        // OF CHART 'Test'"; a chart of one page gets no page number.
        return pages == 1 ? translateToQString("MEASURE CHART '%1'").arg(name)
                          : translateToQString("MEASURE PAGE %1 OF CHART '%2'").arg(QString::number(page), name);
    });
    m_measuringConnection = m_measurePages->measuringChanged.connect([this](bool measuring) {
        // Only the start of a run takes new readings; its end leaves them as they are.
        if (measuring)
            retakeDummyMeasurements();
    });
    m_chooseLayoutPage = new MWChooseLayoutPage(this, m_model);
    m_chooseLayoutPage->setPreviewModelFactory([this](const std::string& name) { return onChartSelected(name); });
    m_saveDataPage = new MWSaveDataPage(this, m_model);
    m_resultsPage = new MWMeasurementResultsPage(this, m_model);
    setPage(ChooseLayoutPageId, m_chooseLayoutPage);
    setPage(SaveDataPageId, m_saveDataPage);
    setPage(ResultsPageId, m_resultsPage);
    start->addStep(boost::make_shared<WizardStep>(translateToQString("SELECT OVERPRINT CHART"), ChooseLayoutPageId,
                                                  m_chooseLayoutPage));
    finish->addStep(
        boost::make_shared<WizardStep>(translateToQString("CHECK MEASUREMENTS"), ResultsPageId, m_resultsPage));
    finish->addStep(boost::make_shared<WizardStep>(translateToQString("SUMMARY"), SaveDataPageId, m_saveDataPage));
    // The groups are kept in a member because setSteps receives their address; a local would be
    // gone when the constructor returns.
    m_steps = {start, m_measureGroup, finish};
    setSteps(&m_steps, false);
}

MeasureWizard::~MeasureWizard()
{
    // As a member the connection would be cut only after this body, but the pages are deleted
    // inside it. Cutting it first keeps a signal sent during their deletion from calling back into
    // a wizard that is being destroyed.
    m_measuringConnection.disconnect();
    delete m_measurePages;
}

void MeasureWizard::showEvent(QShowEvent* event)
{
    updateWindowTitle();
    WizardWithHistory::showEvent(event);
}

void MeasureWizard::cancelWizard()
{
    // Yes is also the default button, so Enter confirms leaving. Any other answer skips the base
    // class call and the wizard stays open.
    if (QMessageBox::question(
            this, translateToQString("CHROMAPLAN"),
            translateToQString(
                "ANY MEASUREMENTS YOU HAVE MADE WILL NOT BE SAVED. ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes)
        WizardWithHistory::cancelWizard();
}

QString MeasureWizard::saveInstructionsText()
{
    if (m_model->mode() == 1)
        return translateToQString("IF YOU WANT TO SAVE THE MEASUREMENTS YOU'VE MADE TO FILE, CLICK THE BUTTON BELOW.");
    return translateToQString("PLEASE CLICK '%1' TO SAVE THE MEASUREMENTS AS A CGATS FILE.")
        .arg(translateToQString("SAVE MEASUREMENTS..."));
}

void MeasureWizard::updateWindowTitle()
{
    // Empty until a chart has been loaded; the title then goes without the dash.
    const std::string name = m_model->windowTitleName();
    QString title = translateToQString("MEASURE OVERPRINT CHART");
    if (!name.empty())
        title += " - " + QString::fromUtf8(name.c_str());
    setWindowTitle(title);
}

boost::shared_ptr<Measure::Model> MeasureWizard::onChartSelected(const std::string& layoutName)
{
    // Null without chosen inks. The chart is still loaded then, with an empty profile name and
    // without dummy measurements.
    const boost::shared_ptr<ProfileModel> profile = m_model->createTemporaryProfile();
    const boost::shared_ptr<MeasureChartWizardPagesParams> params = m_model->measureParams();
    // The measure pages read the layout's chart reference file.
    const std::string chartPath =
        layoutName.empty() ? std::string() : appendPath(huemeasure::layoutFolder(), layoutName + ".it8");
    // Loading comes before the rest, since the model fetched next, the dummy measurements and the
    // window title depend on the chart held in the params. The name "Test" gives "Test.it8" in the
    // layout folder; an empty name gives an empty path.
    params->loadChart(chartPath, this, profile ? profile->profileName() : std::string());
    const boost::shared_ptr<Measure::Model> chart = params->model();
    // Kept for retakeDummyMeasurements, which pairs it with the chart loaded at that time. A null
    // profile replaces that of the previous chart too, and retakes then do nothing.
    m_chartProfile = profile;
    addChartPages(m_model->createDummyMeasurements(profile, chart));
    updateWindowTitle();
    return chart;
}

void MeasureWizard::retakeDummyMeasurements()
{
    // The pages start measuring before the first patch is read, so the
    // readings of this run are those of the sheet printed last by now.
    const boost::shared_ptr<Measure::Model> chart = m_model->measureParams()->model();
    if (m_chartProfile && chart)
        m_measurePages->setDummyMeasurements(m_model->createDummyMeasurements(m_chartProfile, chart));
}

void MeasureWizard::addChartPages(const boost::shared_ptr<TCgats>& dummyMeasurements)
{
    {
        // The block closes the progress dialog before the steps are refreshed. The dialog is
        // declared after the progress object it points to, so it is destroyed first.
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        ProgressDialog dialog(&progress, QString(), QString(), this);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setProcessEvents(true);
        progress.setTitle(translateToQString("ADDING CHART PAGES...").toStdString());
        progress.setText(translateToQString("ADDING CHART PAGES...").toStdString());
        dialog.showAfterDelay(1000);
        m_measurePages->setup(&progress);
        if (dummyMeasurements)
            m_measurePages->setDummyMeasurements(dummyMeasurements);
    }
    refreshSteps();
}
