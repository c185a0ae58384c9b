// The chart, check and name pages of the press calibration wizard.
#include "DigitalPresses/DPCPages.h"

#include "DigitalPresses/DigitalPressCalibrateWizard.h"
#include "DigitalPresses/InlineMeasurementSessions.h"
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/FaultJournal/ErrorLogger.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "View/DevicePreferencesWidget.h"
#include "Widgets/LockFile.h"
#include "Widgets/MessageDialog.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/SimplePrintImplementation.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkLookups.h"
#include "Models/PrintingPreferences.h"
#include "Models/ProfilesModel.h"
#include "View/KeywordsListEdit.h"
#include "View/NameRules.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"

#include <boost/make_shared.hpp>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString trKey(const char* key) { return translateToQString(key); }

bool isResumingWizard(const DPCWizardDataPtr& data)
{
    return data && data->wizard() && static_cast<WizardWithHistory*>(data->wizard())->isResuming();
}

} // namespace

std::string layoutNameOfChart(const std::string& chartPath)
{
    std::string layout = chartPath;
    const std::size_t slash = layout.find_last_of('/');
    if (slash != std::string::npos)
        layout.erase(0, slash + 1);
    if (layout.size() > 4 && layout.compare(layout.size() - 4, 4, ".it8") == 0)
        layout.erase(layout.size() - 4);
    return layout;
}

// ---- select overprint chart

const char* const DPCSelectOverprintChartPage::kExcludedChart = "ECI 2002, Classic layout (patch measurement only)";

DPCSelectOverprintChartPage::DPCSelectOverprintChartPage(const DPCWizardDataPtr& data)
    : SelectProfileLayoutPage(data && data->inlineMeasurement() ? 1 : 0, 3, 3, false,
                              data ? static_cast<QWidget*>(data->wizard()) : nullptr),
      m_data(data)
{
    chartSizeChanged.connect([this](ChartSize size) {
        if (m_data)
            m_data->setLargeChart(size == LargeChartSize);
    });
    // The first dimension lies along the press's first one already.
    chartDimensionsChanged.connect([this](double, double second) {
        if (m_data)
            m_data->setChartLength(second);
    });
}

DPCSelectOverprintChartPage::~DPCSelectOverprintChartPage() = default;

void DPCSelectOverprintChartPage::setChartLoader(
    std::function<boost::shared_ptr<Measure::Model>(const std::string&)> loader)
{
    setPreviewModelFactory(std::move(loader));
}

std::string DPCSelectOverprintChartPage::instrumentName() const
{
    if (m_data && m_data->inlineMeasurement())
        return "Generic";
    const Measure::Meter* meter = Measure::Meter::instance();
    return meter ? meter->meterName() : std::string();
}

std::vector<std::string> DPCSelectOverprintChartPage::mainCharts(ChartSize size)
{
    std::vector<std::string> names;
    if (!m_data || size == NoChartSize)
        return names;
    const std::string instrument = instrumentName();
    const int resolution = size == LargeChartSize ? 1 : 0;
    if (auto it = TCMS_LayoutIterator(0, instrument.c_str(), -1, m_data->standardInkSetNumber(), resolution, false,
                                      false, false, 0))
        while (const char* name = it->Next()) {
            const std::string display = TCMS_LayoutGetGUIName(name);
            if (display != kExcludedChart)
                names.push_back(display);
        }
    return names;
}

std::vector<TCMS::InkSetInk> DPCSelectOverprintChartPage::inkSetInks()
{
    return TIDB_GetInkSetInksInInkSet(m_data ? m_data->inkSetNumber() : -1);
}

int DPCSelectOverprintChartPage::inkSet() { return m_data ? m_data->inkSetNumber() : -1; }

QString DPCSelectOverprintChartPage::noChartsMessage()
{
    return trKey("NO CHARTS ARE AVAILABLE FOR THE '%1' INK SET ON THE '%2' SPECTROPHOTOMETER.")
        .arg(QString::fromUtf8(inkSetName(m_data ? m_data->standardInkSetNumber() : -1, 1).c_str()),
             QString::fromUtf8(localizeKey(instrumentName()).c_str()));
}

std::pair<double, double> DPCSelectOverprintChartPage::pressDimensions()
{
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    return configuration ? configuration->printDimensions() : std::pair<double, double>(-1.0, -1.0);
}

bool DPCSelectOverprintChartPage::swapChartDimensions()
{
    const auto prefs = m_data ? m_data->printingPreferences() : nullptr;
    return prefs && (prefs->rotate() == 1 || prefs->rotate() == 3);
}

int DPCSelectOverprintChartPage::nextId() const { return DigitalPressCalibrateWizard::PrintChartPage; }

void DPCSelectOverprintChartPage::onShown()
{
    SelectProfileLayoutPage::onShown();
    if (m_data && m_data->inlineMeasurement() && !isResumingWizard(m_data))
        m_data->setSimulateInline(askSimulateInlineSpectro(wizard()));
}

bool DPCSelectOverprintChartPage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    if (!record)
        return false;
    // The record keeps the chart file; its stem is the layout's name.
    const std::string layout = layoutNameOfChart(record->chartName);
    if (!selectChartSize(record->chartSize ? LargeChartSize : NormalChartSize) || !selectChart(layout, true)) {
        setErrorMessage(trKey("CHART IS NOT AVAILABLE: '%1'").arg(QString::fromUtf8(layout.c_str())));
        return false;
    }
    if (m_data->inlineMeasurement())
        m_data->setSimulateInline(record->useDummyInlineMeasurements);
    return m_data->shouldContinueResume();
}

// ---- print overprint chart

DPCPrintOverprintChartPage::DPCPrintOverprintChartPage(const DPCWizardDataPtr& data)
    : InlineMeasurementPrintPage(data ? static_cast<QWidget*>(data->wizard()) : nullptr), m_data(data),
      m_printOnly(boost::make_shared<SimplePrintImplementation>(0))
{
    m_printOnly->setPrintText(trKey("PRINT OVERPRINT CHART"));
    m_printOnly->setPrintFunction([this](Progress* progress, std::string& error) { print(progress, error); }, 1, 1);
    setOfflinePrintImplementation(m_printOnly);
    const auto printAndMeasure = inlinePrintImplementation();
    printAndMeasure->setPlacement(0);
    printAndMeasure->setPrintText(trKey("PRINT AND MEASURE OVERPRINT CHART"));
    printAndMeasure->setBusyText(trKey("PRINTING OVERPRINT CHART..."));
    for (const auto& implementation : {m_printOnly, printAndMeasure})
        m_connections.push_back(
            makeScopedConnection(implementation->settingsRequested.connect([this] { showPrintSettings(); })));
}

DPCPrintOverprintChartPage::~DPCPrintOverprintChartPage() { m_connections.clear(); }

void DPCPrintOverprintChartPage::initializePage()
{
    InlineMeasurementPrintPage::initializePage();
    const QString chart = field(QStringLiteral("overprintChartName")).toString();
    const bool inlineMode = usesInlineMeasurement();
    setTitle(
        trKey(inlineMode ? "PRINT AND MEASURE THE OVERPRINT CHART %1" : "PRINT THE OVERPRINT CHART %1").arg(chart));
    if (inlineMode) {
        setDescription(trKey("PRINT OVERPRINT CHART '%1' AND WAIT FOR MEASUREMENTS FROM THE PRESS.").arg(chart));
        setBottomText(QString());
    } else {
        setDescription(trKey("PRINT OVERPRINT CHART '%1'.").arg(chart));
        setBottomText(
            trKey("PRINT OVERPRINT CHART AND CLICK %1.").arg(wizardButtonName(wizard(), QWizard::NextButton)));
    }
    if (const auto prefs = printingPreferences()) {
        prefs->setMode(0);
        prefs->setValues({}, std::string());
    }
    setWarning(QString());
}

bool DPCPrintOverprintChartPage::validatePage()
{
    if (wizard())
        wizard()->button(QWizard::NextButton)->setEnabled(true);
    return InlineMeasurementPrintPage::validatePage();
}

int DPCPrintOverprintChartPage::nextId() const
{
    return m_data && m_data->inlineMeasurement() ? DigitalPressCalibrateWizard::CheckMeasurementsPageId
                                                 : DigitalPressCalibrateWizard::FirstMeasurePage;
}

void DPCPrintOverprintChartPage::onShown()
{
    InlineMeasurementPrintPage::onShown();
    if (usesInlineMeasurement() && m_data)
        m_data->setSessionLock({});
}

bool DPCPrintOverprintChartPage::usesInlineMeasurement() { return m_data && m_data->inlineMeasurement(); }

boost::shared_ptr<PrintingPreferences> DPCPrintOverprintChartPage::printingPreferences()
{
    return m_data ? m_data->printingPreferences() : nullptr;
}

InlineMeasurementSessionControlPtr DPCPrintOverprintChartPage::startSession()
{
    if (!m_data)
        return {};
    boost::shared_ptr<Measure::Model> model;
    const std::string path = m_data->chosenChartPath();
    runTaskProcessingEvents([&] { model = Measure::Model::newFromLayout(path, std::string()); });
    InlineMeasurementSessionControlPtr session =
        inlineMeasurementSessionSignal().createSession(m_data->configuration(), m_data->simulateInline(), model);
    m_data->setInlineSession(session);
    return session;
}

InlineMeasurementSessionControlPtr DPCPrintOverprintChartPage::resumableSession()
{
    if (!usesInlineMeasurement())
        return {};
    const auto record = m_data->resumedRecord();
    if (!record || record->inlineSessionId.empty() || isCancelledInlineSession(record->inlineSessionId))
        return {};
    InlineMeasurementControl& control = inlineMeasurementSessionSignal();
    InlineMeasurementSessionControlPtr session = control.findSession(record->inlineSessionId);
    if (!session)
        session = control.makeSession(m_data->configuration(), record->inlineSessionId);
    if (!session)
        setWarning(trKey("COULD NOT RESUME INLINE MEASUREMENT SESSION."));
    m_data->setInlineSession(session);
    return session;
}

bool DPCPrintOverprintChartPage::taskRecordHook()
{
    IncompleteWorkModel* store = incompleteWorkModel();
    return store && m_data && store->removeIncompleteProfileRecord(m_data->configuration());
}

void DPCPrintOverprintChartPage::print(Progress* progress, std::string& error)
{
    error.clear();
    if (!printChart(progress))
        error = localizeKey("FILES ALREADY EXIST IN THE HOTFOLDER");
}

bool DPCPrintOverprintChartPage::printChart(Progress* progress)
{
    const std::string chart = m_data ? m_data->chartPath() : std::string();
    if (progress)
        progress->setText(trKey("PRINTING OVERPRINT CHART %1").arg(QString::fromUtf8(chart.c_str())).toStdString());
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    if (!configuration)
        throw std::runtime_error(localizeKey("COULD NOT PRINT CHART"));
    const std::string layout = layoutNameOfChart(chart);
    std::string folder;
    const std::vector<std::string> names = TCMS_GetPdfFileNames(layout.c_str(), &folder);
    const auto prefs = printingPreferences();
    const std::vector<std::int32_t> selected = prefs ? prefs->valuesForJob() : std::vector<std::int32_t>();
    std::vector<std::string> files;
    if (selected.empty()) {
        for (const std::string& name : names)
            files.push_back(appendPath(folder, name));
    } else {
        for (const std::int32_t page : selected)
            if (page >= 0 && std::size_t(page) < names.size())
                files.push_back(appendPath(folder, names[std::size_t(page)]));
    }
    // The layout keeps its own PDF files: the hot folder gets copies.
    const bool handedOver =
        configuration->copyChartToHotfolder(files, layout, true, prefs, m_data->chartLength(), nullptr, false, false);
    if (progress)
        progress->setValue(100);
    return handedOver;
}

void DPCPrintOverprintChartPage::showPrintSettings()
{
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    if (!configuration || !configuration->press())
        return;
    const bool inlineMode = usesInlineMeasurement();
    const int pages = m_data->pageCount();
    showDevicePreferencesDialog(true, configuration, this, m_data->printingPreferences(), !inlineMode, !inlineMode,
                                !inlineMode && pages > 1, std::uint32_t(std::max(pages, 0)));
}

void DPCPrintOverprintChartPage::printDone() { takeInlineMeasurements(); }

void DPCPrintOverprintChartPage::takeInlineMeasurements()
{
    if (!usesInlineMeasurement())
        return;
    const auto session = boost::dynamic_pointer_cast<PressInlineMeasurementSession>(m_data->inlineSession());
    const JsonStructPtr result = session ? session->result() : nullptr;
    if (!result || !result->data || result->error || result->cancelled)
        return;
    const boost::shared_ptr<LockFile> lock = session->lockMeasurementFile();
    if (!lock) {
        warnSessionBeingResumed(this);
        return;
    }
    m_data->setSessionLock(lock);
    const auto model = m_data->measureModel();
    if (!model || result->data->GetNrSamples(0) != int(model->nrSamples())) {
        MessageDialog box(this, QMessageBox::Information, trKey("MESSAGE"),
                          trKey("COULD NOT LOAD CHART: THE NUMBER OF MEASUREMENTS RECIEVED IS DIFFERENT FROM THE "
                                "NUMBER OF MEASUREMENTS REQUESTED."),
                          QMessageBox::Ok, QMessageBox::Ok, Qt::WindowFlags());
        box.exec();
        return;
    }
    int missing = 0;
    if (!model->loadPageMeasurementsFromCgats(*result->data, -1, missing, std::string())) {
        setWarning(trKey("COULD NOT LOAD MEASUREMENTS"));
        return;
    }
    if (wizard()) {
        wizard()->button(QWizard::NextButton)->setEnabled(true);
        wizard()->next();
    }
}

bool DPCPrintOverprintChartPage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    if (record && record->digitalPressPreferences && m_data->printingPreferences())
        *m_data->printingPreferences() = *record->digitalPressPreferences;
    else
        FaultJournal::ErrorLogger::instance().writeError("Could not restore print preferences.\n");
    if (!m_data || !m_data->shouldContinueResume())
        return false;
    if (wizard())
        wizard()->button(QWizard::NextButton)->setEnabled(true);
    if (m_data->inlineMeasurement() && !m_data->simulateInline()) {
        try {
            IncompleteWorkModel* store = incompleteWorkModel();
            const auto files = store ? store->incompleteProfileCharts(m_data->configuration())
                                     : std::vector<boost::shared_ptr<TCgats>>();
            if (files.empty() || !files.front())
                throw std::runtime_error("No cgats file found");
            const auto model = m_data->measureModel();
            int missing = 0;
            if (!model || !model->loadPageMeasurementsFromCgats(*files.front(), -1, missing, std::string()))
                throw std::runtime_error("Could not load the saved measurements");
        } catch (const std::exception& error) {
            FaultJournal::ErrorLogger::instance().writeError(std::string(error.what()) + "\n");
            setErrorMessage(trKey("COULD NOT LOAD CGATS FILES"));
            return false;
        }
    }
    return true;
}

// ---- check measurements

CheckMeasurementsPage::CheckMeasurementsPage(const DPCWizardDataPtr& data)
    : CheckProfileMeasurementsPage(inksOfInkSet(data ? data->inkSetNumber() : -1),
                                   data && data->inlineMeasurement() ? PressMeasuredMode : 0,
                                   data ? static_cast<QWidget*>(data->wizard()) : nullptr),
      m_data(data)
{}

CheckMeasurementsPage::~CheckMeasurementsPage() = default;

boost::shared_ptr<Measure::Model> CheckMeasurementsPage::measuredModel()
{
    return m_data ? m_data->measureModel() : nullptr;
}

std::string CheckMeasurementsPage::chartName() { return m_data ? m_data->chartPath() : std::string(); }

bool CheckMeasurementsPage::validatePage() { return true; }

int CheckMeasurementsPage::nextId() const { return DigitalPressCalibrateWizard::SelectProfileNamePageId; }

bool CheckMeasurementsPage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    return record && wizard() && wizard()->currentId() < record->pageId;
}

// ---- profile name

std::string uniqueProfileName(const std::string& name)
{
    return makeUniqueName(name, {}, {}, [](const std::string& candidate) { return !findProfile(candidate); });
}

std::string proposedProfileName(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return uniqueProfileName(nameOrDefault(std::string()));
    return uniqueProfileName(nameOrDefault(configuration->substrateDisplayName()) + ","
                             + inkSetName(configuration->inkSet(), 1));
}

std::set<std::string> proposedProfileKeywords(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    std::set<std::string> keywords;
    if (!configuration)
        return keywords;
    if (const auto press = configuration->press())
        keywords.insert(press->name());
    keywords.insert(configuration->inkSetName());
    keywords.insert(configuration->substrateDisplayName());
    if (!configuration->screening().empty())
        keywords.insert(configuration->screeningDisplayName());
    if (!configuration->inkType().empty())
        keywords.insert(configuration->inkTypeDisplayName());
    return keywords;
}

SelectProfileNamePage::SelectProfileNamePage(const DPCWizardDataPtr& data) : DPCWizardPage(data)
{
    setTitle(trKey("SELECT PROFILE NAME (TITLE)"));
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    m_proposedName = proposedProfileName(configuration);

    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    m_nameEdit = newLineEdit(QStringLiteral("PROFILE NAME"), this);
    m_nameEdit->setObjectName(QStringLiteral("ProfileNameEdit"));
    m_nameEdit->setText(QString::fromUtf8(m_proposedName.c_str()));
    m_descriptionEdit = newPlainTextEdit(QStringLiteral("DESCRIPTION EDIT"), this);
    m_keywordsEdit = newKeywordsListEdit(QStringLiteral("KEYWORDS EDIT"), this);
    m_keywordsEdit->setKeywords(proposedProfileKeywords(configuration));
    m_addKeywords = newCheckBox(TranslatedText(std::string("ADD KEYWORDS")), this);
    m_addKeywords->setChecked(true);

    auto* form = new QFormLayout;
    QMargins margins = form->contentsMargins();
    margins.setLeft(pageHeaderSpacing());
    margins.setRight(pageHeaderSpacing());
    form->setContentsMargins(margins);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(trKey("PROFILE NAME:"), m_nameEdit);
    form->addRow(trKey("DESCRIPTION:"), m_descriptionEdit);
    form->addRow(new QLabel(this), m_addKeywords);
    form->addRow(trKey("KEYWORDS:"), m_keywordsEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addSpacing(12);
    layout->addLayout(form);
    layout->addStretch();
    connect(m_addKeywords, &QCheckBox::stateChanged, this, [this](int state) { onAddKeywordsChanged(state); });
}

SelectProfileNamePage::~SelectProfileNamePage() = default;

void SelectProfileNamePage::initializePage()
{
    // The button's name is known only once the page is in the wizard.
    m_instruction->setText(
        trKey("SELECT NAME FOR MEASURED PROFILE AND CLICK %1.").arg(wizardButtonName(wizard(), QWizard::NextButton)));
}

void SelectProfileNamePage::onAddKeywordsChanged(int state)
{
    if (state != 0) {
        m_keywordsEdit->setText(m_savedKeywordText);
        m_keywordsEdit->setEnabled(true);
    } else {
        m_savedKeywordText = m_keywordsEdit->text();
        m_keywordsEdit->clear();
        m_keywordsEdit->setEnabled(false);
    }
}

bool SelectProfileNamePage::validatePage()
{
    const std::string name = m_nameEdit->text().toStdString();
    if (checkProfileName(this, name, false, true, std::string(), QString()) != 0)
        return false;
    if (!m_data)
        return false;
    m_data->setProfileName(name, name != m_proposedName);
    std::set<std::string> keywords;
    m_keywordsEdit->keywords(keywords);
    m_data->setProfileKeywords(keywords);
    m_data->setProfileDescription(m_descriptionEdit->toPlainText().toStdString());
    return true;
}

int SelectProfileNamePage::nextId() const { return DigitalPressCalibrateWizard::CreateStrategyPageId; }

bool SelectProfileNamePage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    if (!record)
        return false;
    std::string name = record->profileName;
    if (findProfile(name))
        name = uniqueProfileName(name);
    m_nameEdit->setText(QString::fromUtf8(name.c_str()));
    m_keywordsEdit->setKeywords(record->profileKeywords);
    m_descriptionEdit->clear();
    m_descriptionEdit->appendPlainText(QString::fromUtf8(record->profileDescription.c_str()));
    return m_data->shouldContinueResume();
}
