// The measure wizard, its model and its three own pages.
#include "Layouts/MeasureWizard.h"

#include "Imported/PrintWorld/ChartSheets.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "Controller/ColorSettingsControl.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/LayoutModel.h"
#include "Models/LayoutNames.h"
#include "Models/LayoutsModel.h"
#include "Models/ProfileModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/SaveFileNames.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/WarningWidget.h"
#include "Widgets/WizardSteps.h"
#include "WizardParts/MeasureChartWizardPages.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureShared/LayoutStore.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <ostream>
#include <sstream>

namespace {

constexpr int kChooseLayoutPageId = 0;
constexpr int kFirstMeasurePageId = 1;
constexpr int kMeasurePageIdRange = 101;
constexpr int kResultsPageId = 102;
constexpr int kSaveDataPageId = 103;

const char* const kEciClassicLayout = "ECI 2002, Classic layout (patch measurement only)";

struct SectionChoice
{
    std::string displayName;
    std::string nameSuffix;
    std::vector<int> inks;
};

// Ink-set inks 0 to 3 are the process inks of ink set 0, 4 to 8 red,
// orange, green, blue and violet.
const std::vector<SectionChoice>& sectionChoices()
{
    static const std::vector<SectionChoice> choices = [] {
        const auto named = [](const char* key, std::vector<int> inks) {
            return SectionChoice{localizeKey(key), localizeKey(key), std::move(inks)};
        };
        return std::vector<SectionChoice>{
            SectionChoice{inkSetName(0, 1), std::string(), {0, 1, 2, 3}},
            named("ORANGE", {5, 1, 2, 3}),
            named("RED", {4, 1, 2, 3}),
            named("GREEN", {0, 6, 2, 3}),
            named("BLUE", {0, 1, 7, 3}),
            named("VIOLET", {0, 1, 8, 3}),
        };
    }();
    return choices;
}

int chartSizeToResolution(SelectProfileLayoutPage::ChartSize size)
{
    return size == SelectProfileLayoutPage::NormalChartSize  ? 0
           : size == SelectProfileLayoutPage::LargeChartSize ? 1
                                                             : -1;
}

std::string connectedInstrument() { return Measure::Meter::instance()->meterName(); }

std::vector<std::string> layoutNames(const std::vector<boost::shared_ptr<LayoutModel>>& layouts, bool legacy)
{
    std::vector<std::string> names;
    for (const auto& layout : layouts) {
        const std::string name = layout->layoutName();
        const bool isLegacy = name == legacyLayoutName();
        if (legacy ? isLegacy : (!isLegacy && name != kEciClassicLayout))
            names.push_back(name);
    }
    return names;
}

TCMSLibraryPtr cmsLibrary()
{
    return ColorSettingsControl::instance() ? ColorSettingsControl::instance()->cmsLibrary() : TCMSLibraryPtr();
}

std::string labNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

// What the simulated instrument reads on the chart's patches: the latest
// sheet of the chart printed in the print world (blank paper when it was
// never printed), for a chart of the profile's channels.
boost::shared_ptr<TCgats> dummyMeasurementsFromPrintedSheet(const boost::shared_ptr<ProfileModel>& profile,
                                                            const Measure::Model& chart)
{
    Measure::Model& patches = const_cast<Measure::Model&>(chart);
    const int channels = profile->handle() ? TCMS_ProcGetChannels(profile->handle()) : 0;
    if (channels <= 0 || patches.nrSamples() == 0)
        return boost::shared_ptr<TCgats>();
    printworld::World world;
    printworld::ChartReader reader(world, chart.chartId());
    std::ostringstream text;
    text << "CGATS.17\nORIGINATOR \"simulated instrument\"\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\n"
            "SAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\nNUMBER_OF_SETS "
         << patches.nrSamples() << "\nBEGIN_DATA\n";
    for (int i = 0; i < patches.nrSamples(); ++i) {
        const Measure::Sample* sample = patches.sample(unsigned(i));
        if (int(sample->cmsDevice().size()) != channels)
            return boost::shared_ptr<TCgats>();
        const printworld::Lab lab = reader.read(sample->id());
        text << sample->id() << ' ' << labNumber(lab.L) << ' ' << labNumber(lab.a) << ' ' << labNumber(lab.b) << '\n';
    }
    text << "END_DATA\n";
    auto cgats = boost::make_shared<TCgats>(TCgats::FromText(text.str()));
    return cgats->IsValid() ? cgats : boost::shared_ptr<TCgats>();
}

} // namespace

boost::shared_ptr<TCgats> exportMeasuredChart(const boost::shared_ptr<Measure::Model>& chart)
{
    if (!chart)
        return boost::shared_ptr<TCgats>();
    const boost::shared_ptr<TCgats> cgats = chart->saveMeasurementsToCgats(-1, 4, false, std::string());
    if (!cgats || !cgats->IsValid())
        return boost::shared_ptr<TCgats>();
    const Measure::Meter* meter = Measure::Meter::instance();
    const std::string condition = Measure::Meter::getMeasureConditionGUIName(meter->getMeasurementCondition());
    cgats->AddLayoutInfo(cgats->GetNrOfRows(), cgats->GetNrOfCols(), cgats->GetNrOfPages(), 1, 0.0, 0.0, 0.0, 0.0, 0,
                         -1, -1, 0, condition.c_str());
    return cgats;
}

// ---- model ----------------------------------------------------------------

MeasureWizardModel::MeasureWizardModel(int inkSet, int mode)
    : m_mode(mode), m_inkSet(inkSet), m_inkSetInks(TIDB_GetInkSetInksInInkSet(inkSet)), m_inks(inksOfInkSet(inkSet))
{}

MeasureWizardModel::MeasureWizardModel(const boost::shared_ptr<ColorObjectModel>& layout, int mode)
    : m_mode(mode), m_layout(layout)
{
    const auto layoutModel = boost::dynamic_pointer_cast<LayoutModel>(layout);
    m_inkSet = layoutModel ? layoutModel->inkSet() : 0;
    m_inkSetInks = TIDB_GetInkSetInksInInkSet(m_inkSet);
    m_inks = inksOfInkSet(m_inkSet);
    if (layout)
        m_defaultMeasurementName = layout->name();
}

MeasureWizardModel::~MeasureWizardModel() = default;

void MeasureWizardModel::setInks(const std::vector<TCMS::InkSetInk>& inkSetInks,
                                 const std::vector<boost::shared_ptr<InkModel>>& inks)
{
    m_inksChosen = true;
    m_inkSetInks = inkSetInks;
    m_inks = inks;
    if (m_inks.empty())
        for (const TCMS::InkSetInk& ink : inkSetInks)
            m_inks.push_back(
                findOrCreateInkModel(TIDB_GetInkBookFromInkSetInk(ink), TIDB_GetInkNameFromInkSetInk(ink), false));
}

std::string MeasureWizardModel::loadedChartName() const
{
    if (!m_params || m_params->chartPath().empty())
        return std::string();
    // The chart is the layout's reference file "<layout>.it8".
    return QFileInfo(QString::fromStdString(m_params->chartPath())).completeBaseName().toStdString();
}

std::string MeasureWizardModel::defaultMeasurementName() const
{
    if (!m_defaultMeasurementName.empty())
        return m_defaultMeasurementName;
    if (m_params)
        return loadedChartName() + m_nameSuffix;
    return std::string();
}

std::string MeasureWizardModel::windowTitleName() const
{
    if (m_params)
        return loadedChartName();
    return m_layout ? m_layout->name() : std::string();
}

std::vector<boost::shared_ptr<LayoutModel>>
MeasureWizardModel::findLayouts(int resolution, const std::string& instrument, bool writeProtected)
{
    std::vector<boost::shared_ptr<LayoutModel>> found;
    if (!colorObjectDatabaseModel())
        return found;
    const boost::shared_ptr<LayoutsModel> layouts = colorObjectDatabaseModel()->layouts();
    layouts->loadChildren(false, nullptr, nullptr);
    for (const auto& child : layouts->children()) {
        const auto layout = boost::dynamic_pointer_cast<LayoutModel>(child);
        if (!layout || layout->inkSet() != m_inkSet)
            continue;
        if (resolution != -1 && resolution != (layout->isHighResolution() ? 1 : 0))
            continue;
        if (layout->spectrophotometer() != instrument || layout->isWriteProtected() != writeProtected)
            continue;
        found.push_back(layout);
    }
    return found;
}

boost::shared_ptr<ProfileModel> MeasureWizardModel::createTemporaryProfile()
{
    if (!m_inksChosen)
        return boost::shared_ptr<ProfileModel>();
    const TCMSLibraryPtr library = cmsLibrary();
    std::vector<TInk*> inks;
    for (const TCMS::InkSetInk& ink : m_inkSetInks)
        inks.push_back(
            TIDB_GetInk(library, TIDB_GetInkBookFromInkSetInk(ink).c_str(), TIDB_GetInkNameFromInkSetInk(ink).c_str()));
    TProc* process = nullptr;
    if (std::find(inks.begin(), inks.end(), nullptr) == inks.end() && !inks.empty()) {
        char name[256] = {0};
        process = TCMS_ProcNew(inks.data(), int(inks.size()), -1, nullptr, name, int(sizeof name), 0);
    }
    for (TInk* ink : inks)
        if (ink)
            TInk_Kill(ink);
    if (!process) {
        logErrorStream() << "Failed to create temporary profile" << std::endl;
        return boost::shared_ptr<ProfileModel>();
    }
    return ProfileModel::fromHandle(process, 1);
}

boost::shared_ptr<TCgats> MeasureWizardModel::createDummyMeasurements(const boost::shared_ptr<ProfileModel>& profile,
                                                                      const boost::shared_ptr<Measure::Model>& chart)
{
    if (!m_inksChosen || !profile || !chart)
        return boost::shared_ptr<TCgats>();
    if (chart->nrSamples() == 0) {
        logErrorStream() << "Failed to save layout cgats" << std::endl;
        return boost::shared_ptr<TCgats>();
    }
    const boost::shared_ptr<TCgats> dummy = dummyMeasurementsFromPrintedSheet(profile, *chart);
    if (!dummy)
        logErrorStream() << "Failed to create custom layout cgats" << std::endl;
    return dummy;
}

// ---- choose-layout page ---------------------------------------------------

MWChooseLayoutPage::MWChooseLayoutPage(MeasureWizard* wizard, const boost::shared_ptr<MeasureWizardModel>& model)
    : SelectProfileLayoutPage(0, 0, 7, true, nullptr), m_wizard(wizard), m_model(model)
{
    setTitle(translateToQString("SELECT OVERPRINT CHART"));
    setNextId(kFirstMeasurePageId);
}

void MWChooseLayoutPage::initializePage()
{
    ++m_updating;
    SelectProfileLayoutPage::initializePage();
    if (const auto layout = boost::dynamic_pointer_cast<LayoutModel>(m_model->layoutModel())) {
        selectChartSize(layout->isHighResolution() ? LargeChartSize : NormalChartSize);
        if (!selectChart(layout->layoutName(), true))
            logErrorStream() << "Could not select chart" << std::endl;
        selectChartSize(NoChartSize);
    }
    --m_updating;
    refreshChart();
}

std::vector<std::string> MWChooseLayoutPage::mainCharts(ChartSize size)
{
    return layoutNames(m_model->findLayouts(chartSizeToResolution(size), connectedInstrument(), true), false);
}

std::vector<std::string> MWChooseLayoutPage::preferredCharts(ChartSize size)
{
    return layoutNames(m_model->findLayouts(chartSizeToResolution(size), connectedInstrument(), false), false);
}

std::vector<std::string> MWChooseLayoutPage::extraCharts(ChartSize size)
{
    return layoutNames(m_model->findLayouts(chartSizeToResolution(size), connectedInstrument(), false), true);
}

std::vector<TCMS::InkSetInk> MWChooseLayoutPage::inkSetInks() { return m_model->inkSetInks(); }

int MWChooseLayoutPage::inkSet() { return m_model->inkSet(); }

std::vector<std::string> MWChooseLayoutPage::sections()
{
    std::vector<std::string> names;
    if (m_model->offersSections() && m_model->inkSet() == 0)
        for (const SectionChoice& choice : sectionChoices())
            names.push_back(choice.displayName);
    return names;
}

void MWChooseLayoutPage::onSectionChanged(int index, const std::string&)
{
    if (index < 0 || index >= int(sectionChoices().size()))
        return;
    const SectionChoice& choice = sectionChoices()[std::size_t(index)];
    std::vector<TCMS::InkSetInk> inks;
    for (int ink : choice.inks)
        inks.push_back(TCMS::InkSetInk{ink});
    m_model->setInks(inks, {});
    if (const auto layout = m_model->layoutModel())
        m_model->setDefaultMeasurementName(layout->name()
                                           + (choice.nameSuffix.empty() ? std::string() : " " + choice.nameSuffix));
    if (!choice.nameSuffix.empty())
        m_model->setNameSuffix(" " + choice.nameSuffix);
    refreshChart();
    const std::string chart = m_model->loadedChartName();
    const boost::shared_ptr<LayoutModel> layout = chart.empty() ? LayoutModelPtr() : findLayout(chart);
    if (layout)
        layout->clearPdfFileNames();
    else
        logErrorStream() << "Could not find layout to clear PDF files: " << chart << std::endl;
}

std::string MWChooseLayoutPage::pdfNameSuffix() { return m_model->nameSuffix(); }

// ---- check page -------------------------------------------------------------

MWMeasurementResultsPage::MWMeasurementResultsPage(MeasureWizard* wizard,
                                                   const boost::shared_ptr<MeasureWizardModel>& model)
    : CheckProfileMeasurementsPage(model->inks(), 0, wizard), m_wizard(wizard), m_model(model)
{
    setTitle(translateToQString("CHECK MEASUREMENTS"));
    setNextId(kSaveDataPageId);
}

boost::shared_ptr<Measure::Model> MWMeasurementResultsPage::measuredModel()
{
    return m_model->measureParams() ? m_model->measureParams()->model() : boost::shared_ptr<Measure::Model>();
}

std::string MWMeasurementResultsPage::chartName() { return std::string(); }

bool MWMeasurementResultsPage::validatePage()
{
    if (const boost::shared_ptr<TCgats> measured = exportMeasuredChart(measuredModel())) {
        m_model->setMeasurements(measured);
        return true;
    }
    if (!isResuming())
        QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString("FAILED TO SAVE CGATS"),
                             QMessageBox::Ok);
    return false;
}

// ---- summary page -----------------------------------------------------------

MWSaveDataPage::MWSaveDataPage(MeasureWizard* wizard, const boost::shared_ptr<MeasureWizardModel>& model)
    : WizardWithHistoryPage(wizard), m_wizard(wizard), m_model(model)
{
    setTitle(translateToQString("SUMMARY"));
    auto* layout = new QVBoxLayout(this);
    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    layout->addWidget(m_instruction);
    layout->addSpacing(20);
    auto* nameLabel = new QLabel(translateToQString("MEASUREMENTS NAME:"), this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName("MEASUREMENTS NAME EDIT");
    if (m_model->mode() == 1) {
        auto* nameRow = new QHBoxLayout;
        nameRow->addWidget(nameLabel);
        nameRow->addWidget(m_nameEdit);
        nameRow->addStretch();
        layout->addLayout(nameRow);
    } else {
        nameLabel->hide();
        m_nameEdit->hide();
    }
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_saveButton = new QPushButton(translateToQString("SAVE MEASUREMENTS..."), this);
    m_saveButton->setAutoDefault(false);
    buttonRow->addWidget(m_saveButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);
    m_warning = new WarningWidget(this);
    layout->addWidget(m_warning);
    layout->addStretch();
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveMeasurements(); });
}

void MWSaveDataPage::initializePage()
{
    m_instruction->setText(m_wizard->saveInstructionsText());
    const std::string base = m_model->defaultMeasurementName();
    std::string candidate = encodeIllegalFileNameCharacters(base);
    for (int n = 2; m_model->usedNames().count(candidate) != 0; ++n)
        candidate = base + " (" + std::to_string(n) + ")";
    m_nameEdit->setText(QString::fromUtf8(candidate.c_str()));
    if (!m_nameConnected) {
        connect(m_nameEdit, &QLineEdit::textChanged, this, [this](const QString& text) { onNameChanged(text); });
        m_nameConnected = true;
    }
}

void MWSaveDataPage::onNameChanged(const QString& text)
{
    const bool used = m_model->usedNames().count(text.toStdString()) != 0;
    if (QAbstractButton* finish = wizard() ? wizard()->button(QWizard::FinishButton) : nullptr)
        finish->setEnabled(!used);
    if (used)
        m_warning->setWarning(translateToQString(
            "ANOTHER DATASET IN THIS SECTION IS ALREADY USING THIS NAME, PLEASE SET A DIFFERENT NAME"));
    else
        m_warning->setMessage(QString());
}

bool MWSaveDataPage::validatePage()
{
    if (m_model->mode() == 0 && !m_saved) {
        const MessageDialogButton cancel("CANCEL", QMessageBox::RejectRole);
        const MessageDialogButton exit("EXIT WITHOUT SAVING", QMessageBox::AcceptRole);
        MessageDialog box(
            this, QMessageBox::Warning, translateToQString("MESSAGE"),
            translateToQString("NO MEASUREMENTS HAVE BEEN SAVED TO FILE, ARE YOU SURE YOU WANT TO EXIT THE WIZARD?"),
            {cancel, exit}, exit, Qt::MSWindowsFixedSizeDialogHint);
        box.exec();
        if (box.clickedButton() == box.findButton(cancel))
            return false;
    }
    const std::string name = m_nameEdit->text().toStdString();
    if (m_model->usedNames().count(name) != 0) {
        m_warning->setWarning(translateToQString(
            "ANOTHER DATASET IN THIS SECTION IS ALREADY USING THIS NAME, PLEASE SET A DIFFERENT NAME"));
        return false;
    }
    m_model->setMeasurementName(name);
    m_warning->setMessage(QString());
    return true;
}

void MWSaveDataPage::saveMeasurements()
{
    const boost::shared_ptr<TCgats> measured = exportMeasuredChart(
        m_model->measureParams() ? m_model->measureParams()->model() : boost::shared_ptr<Measure::Model>());
    if (!measured) {
        m_warning->setWarning(translateToQString("FAILED TO SAVE CGATS"));
        return;
    }
    const std::string proposed =
        pathInFolderOf(GeneralPreferences::instance()->saveMeasurementsPath(),
                       encodeIllegalFileNameCharacters(m_nameEdit->text().toStdString() + ".txt"));
    const QString path =
        getSaveFileNameWithValidName(this, translateToQString("SAVE MEASUREMENTS..."), QString::fromStdString(proposed),
                                     translateToQString("CGATS FILES (*.txt *.it8 *.cgats)"), nullptr);
    if (path.isEmpty())
        return;
    std::string folder;
    if (containingFolder(path.toStdString(), folder)) {
        GeneralPreferences::instance()->setSaveMeasurementsPath(folder);
        GeneralPreferences::save();
    }
    if (measured->SaveAs(path.toUtf8().constData()) != 0) {
        m_warning->setWarning(translateToQString("ERROR SAVING CGATS FILE"));
        return;
    }
    m_warning->setMessage(QString());
    m_saved = true;
    m_model->setSavedFolder(folder);
}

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
    const auto params = boost::make_shared<MeasureChartWizardPagesParams>(kFirstMeasurePageId, kMeasurePageIdRange,
                                                                          kResultsPageId, m_measureGroup, 0, 3, true);
    m_model->setMeasureParams(params);
    m_measurePages = new MeasureChartWizardPages(this, params);
    m_chooseLayoutPage = new MWChooseLayoutPage(this, m_model);
    m_chooseLayoutPage->setPreviewModelFactory([this](const std::string& name) { return onChartSelected(name); });
    m_saveDataPage = new MWSaveDataPage(this, m_model);
    m_resultsPage = new MWMeasurementResultsPage(this, m_model);
    setPage(kChooseLayoutPageId, m_chooseLayoutPage);
    setPage(kSaveDataPageId, m_saveDataPage);
    setPage(kResultsPageId, m_resultsPage);
    start->addStep(boost::make_shared<WizardStep>(translateToQString("SELECT OVERPRINT CHART"), kChooseLayoutPageId,
                                                  m_chooseLayoutPage));
    finish->addStep(
        boost::make_shared<WizardStep>(translateToQString("CHECK MEASUREMENTS"), kResultsPageId, m_resultsPage));
    finish->addStep(boost::make_shared<WizardStep>(translateToQString("SUMMARY"), kSaveDataPageId, m_saveDataPage));
    m_steps = {start, m_measureGroup, finish};
    setSteps(&m_steps, false);
}

MeasureWizard::~MeasureWizard() { delete m_measurePages; }

void MeasureWizard::showEvent(QShowEvent* event)
{
    updateWindowTitle();
    WizardWithHistory::showEvent(event);
}

void MeasureWizard::cancelWizard()
{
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
    const std::string name = m_model->windowTitleName();
    QString title = translateToQString("MEASURE OVERPRINT CHART");
    if (!name.empty())
        title += " - " + QString::fromUtf8(name.c_str());
    setWindowTitle(title);
}

boost::shared_ptr<Measure::Model> MeasureWizard::onChartSelected(const std::string& layoutName)
{
    const boost::shared_ptr<ProfileModel> profile = m_model->createTemporaryProfile();
    const boost::shared_ptr<MeasureChartWizardPagesParams> params = m_model->measureParams();
    // The measure pages read the layout's chart reference file.
    const std::string chartPath =
        layoutName.empty() ? std::string() : appendPath(huemeasure::layoutFolder(), layoutName + ".it8");
    params->loadChart(chartPath, this, profile ? profile->profileName() : std::string());
    const boost::shared_ptr<Measure::Model> chart = params->model();
    addChartPages(m_model->createDummyMeasurements(profile, chart));
    updateWindowTitle();
    return chart;
}

void MeasureWizard::addChartPages(const boost::shared_ptr<TCgats>& dummyMeasurements)
{
    {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        ProgressDialog dialog(&progress, QString(), QString(), this);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setProcessEvents(true);
        progress.setTitle(translateToQString("ADDING CHART PAGES...").toStdString());
        dialog.showAfterDelay(1000);
        m_measurePages->setup(&progress);
        if (dummyMeasurements)
            m_measurePages->setDummyMeasurements(dummyMeasurements);
    }
    refreshSteps();
}
