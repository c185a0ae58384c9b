// The calibration's summary: the profile is built on a worker thread under
// a modal progress dialog; keywords, assignment and strategies follow on
// the GUI thread. Nothing done before a failure is undone, except the
// half-made profile entry of a failed profile build.
#include "DigitalPresses/DPCSummaryPage.h"

#include "DigitalPresses/DPCSelectOverprintChartPage.h"

#include "AppServices/LogStreams.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Controller/ColorSettingsControl.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "Imported/HueCoreShared/Library.h"
#include "Imported/HueCoreShared/ProfileAdding.h"
#include "Imported/HueCoreShared/ProfileMeasurements.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueToolsShared/ProcEditor.h"
#include "Keywords/Exception.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/StrategyModel.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"
#include "WizardParts/PrintPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <ostream>
#include <set>

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

[[noreturn]] void failWith(const std::string& logged, const std::string& message)
{
    logErrorStream() << logged << '\n';
    throw Exceptions::Exception(message);
}

[[noreturn]] void failWith(const std::string& logged)
{
    const std::string reason = lastErrorText();
    failWith(logged, reason.empty() ? logged : reason);
}

const char* const kInlineInstrument = "HP SPM";

} // namespace

std::string measurementConditionText(int condition)
{
    return condition >= 0 && condition <= 3 ? "M" + std::to_string(condition) : std::string();
}

DPCSummaryPage::DPCSummaryPage(const DPCWizardDataPtr& data) : DPCWizardPage(data)
{
    setTitle(translateToQString("SUMMARY"));
    m_congratulations = new QLabel(this);
    m_congratulations->setObjectName(QStringLiteral("CONGRATULATIONS LABEL"));
    m_congratulations->setWordWrap(true);
    m_congratulations->hide();
    m_warning = new WarningWidget(this);
    m_warning->hide();
    m_profileLabel = new QLabel(this);
    m_profileLabel->setObjectName(QStringLiteral("PROFILE LABEL"));
    m_profileLabel->setWordWrap(true);
    m_strategiesLabel = new QLabel(this);
    m_strategiesLabel->setObjectName(QStringLiteral("STRATEGIES LABEL"));
    m_strategiesLabel->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_congratulations);
    layout->addWidget(m_warning);
    layout->addSpacing(16);
    layout->addWidget(m_profileLabel);
    layout->addWidget(m_strategiesLabel);
    layout->addStretch();
}

DPCSummaryPage::~DPCSummaryPage() = default;

bool DPCSummaryPage::autoAdvanceOnResume() { return false; }

void DPCSummaryPage::fail(const QString& text)
{
    m_succeeded = false;
    m_warningText = text;
    m_warning->setWarning(text);
}

void DPCSummaryPage::initializePage()
{
    const std::string name = m_data ? m_data->profileName() : std::string();
    m_congratulations->hide();
    m_warning->hide();
    m_warningText.clear();
    m_profileLabel->clear();
    m_strategiesLabel->clear();
    m_succeeded = m_data != nullptr;
    const auto strategies = m_data ? m_data->strategies() : std::vector<DPCWizardData::Strategy>();
    const int steps = int(strategies.size()) + 1;

    ProgressQObject root(static_cast<QObject*>(nullptr));
    {
        ProgressDialog dialog(&root, QString(), QString(), this);
        dialog.setCancelButton(nullptr);
        dialog.setWindowTitle(translateToQString("CREATING PROFILE AND COLOR STRATEGIES"));
        dialog.setProcessEvents(true);
        dialog.show();

        ProfileModelPtr profile;
        if (m_succeeded) {
            try {
                ProgressQObject child(&root, 0.0, 100.0 / steps, true);
                child.setText(localizeReplace1("CREATING PROFILE: %1", {"%1", name}, std::string()));
                const DPCWizardDataPtr data = m_data;
                runTaskProcessingEvents([this, data, name, &child] { createProfile(name, &child); });
                profile = colorObjectDatabaseModel()->profiles()->refreshProfile(name);
                if (!profile)
                    throw Exceptions::Exception("The new profile could not be opened");
                TProcEditor editor(name, ColorSettingsControl::instance()->cmsLibrary());
                editor.Save(name);
                m_profileLabel->setText(
                    translateReplacingToQString("A PROFILE '%1' WAS MEASURED SUCCESSFULLY", {"%1", name}, ""));
            } catch (const std::exception& error) {
                fail(translateReplacingToQString("ERROR CREATING PROFILE (%1)", {"%1", error.what()}, ""));
            }
        }
        const auto configuration = m_data ? m_data->configuration() : nullptr;
        if (m_succeeded) {
            profile->storeKeywords(m_data->profileKeywords(), true);
            profile->storeDescription(m_data->profileDescription(), true);
            try {
                if (!configuration)
                    throw Exceptions::Exception("No configuration");
                configuration->setProfile(profile);
            } catch (const std::exception& error) {
                fail(translateReplacingToQString(
                    "ERROR ASSIGNING PROFILE '%1' TO CONFIGURATION '%2' (%3)", {"%1", profile->name()},
                    {"%2", configuration ? configuration->name() : std::string()}, {"%3", error.what()}, ""));
            }
        }
        if (m_succeeded)
            createStrategies(name, &root, steps);
        dialog.close();
    }
    if (m_succeeded) {
        const auto configuration = m_data->configuration();
        m_congratulations->setText(
            translateReplacingToQString("CONGRATULATIONS! YOUR DIGITAL PRESS HAS BEEN SET UP FOR THE SUBSTRATE '%1'",
                                        {"%1", configuration ? configuration->substrateDisplayName() : ""}, ""));
        m_congratulations->show();
    } else {
        m_warning->show();
    }
}

bool DPCSummaryPage::createStrategies(const std::string& profileName, Progress* root, int steps)
{
    const std::vector<DPCWizardData::Strategy> list = m_data->strategies();
    if (!m_data->createStrategies() || list.empty()) {
        m_strategiesLabel->setText(translateToQString("YOU CHOSE NOT TO CREATE A COLOR STRATEGY"));
        return true;
    }
    std::vector<std::string> made;
    try {
        const ProfileModelPtr profile = colorObjectDatabaseModel()->profiles()->findProfile(profileName);
        if (!profile)
            throw Exceptions::Exception("The new profile could not be found");
        const InkModelPtr white = m_data->addWhiteInk() ? findInk("ZazuzirOdavez", "White") : nullptr;
        if (m_data->addWhiteInk() && !white)
            throw Exceptions::Exception("The white ink could not be found");
        const int profileInkSet = profile->inkSetNumber();
        const std::vector<InkModelPtr> inks = profile->inks();
        const auto strategies = colorObjectDatabaseModel()->strategies();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& entry = list[i];
            const std::vector<int> map = TIDB_MapInkSets(profileInkSet, entry.inkSetNumber);
            // Ink sets without a common ink get no strategy.
            if (map.empty())
                continue;
            std::set<InkModelPtr> excluded;
            for (std::size_t k = 0; k < map.size() && k < inks.size(); ++k)
                if (map[k] < 0)
                    excluded.insert(inks[k]);
            const StrategyModelPtr strategy = strategies->createStrategy(entry.name, profileName, profileName, {});
            if (!strategy)
                continue;
            made.push_back(entry.name);
            if (white)
                strategy->setException(white, nullptr, 1, nullptr);
            if (!excluded.empty())
                strategy->setInksForMC(excluded, false, nullptr);
            // The white exception and the excluded inks reach the stored
            // strategy only by saving it again.
            if (white || !excluded.empty()) {
                Progress progress(root, 100.0 * double(i + 1) / steps, 100.0 * double(i + 2) / steps, true);
                progress.setText(localizeReplace1("SAVING COLOR STRATEGY: %1", {"%1", entry.name}, std::string()));
                strategy->save(&progress);
            }
        }
    } catch (const std::exception& error) {
        fail(translateReplacingToQString("ERROR CREATING COLOR STRATEGY (%1)", {"%1", error.what()}, ""));
        return false;
    }
    if (made.size() == 1) {
        m_strategiesLabel->setText(
            translateReplacingToQString("A COLOR STRATEGY '%1' WAS CREATED", {"%1", made[0]}, ""));
    } else {
        QString text = translateToQString("THE FOLLOWING STRATEGIES WERE CREATED:") + "\n";
        for (const std::string& name : made)
            text += "\n    " + fromUtf8(name);
        m_strategiesLabel->setText(text);
    }
    return true;
}

void DPCSummaryPage::createProfile(const std::string& name, Progress* progress)
{
    Progress child(progress);
    // A reason left from an earlier call must not explain this failure.
    error_clear();
    const TCMSLibraryPtr library = ColorSettingsControl::instance()->cmsLibrary();
    const DPCWizardDataPtr data = m_data;
    const auto configuration = data ? data->configuration() : nullptr;
    const int inkSet = data ? data->inkSetNumber() : -1;
    if (inkSet == -1)
        failWith("Error in DPCSummaryPage::createProfile() - invalid ink set from layout (1)");
    const std::vector<TCMS::InkInfo> inks = TIDB_GetInksInInkSet(inkSet);
    if (inks.empty())
        failWith("Error in DPCSummaryPage::createProfile() - invalid ink set from layout (2)");
    std::vector<const char*> inkNames, bookNames;
    for (const auto& ink : inks) {
        inkNames.push_back(ink.inkName.c_str());
        bookNames.push_back(ink.bookName.c_str());
    }
    const int inkCount = int(inks.size());

    const Measure::Meter* meter = Measure::Meter::instance();
    const auto press = configuration ? configuration->press() : nullptr;
    TCMS::ProcInfo info;
    if (configuration) {
        info.text[1] = configuration->inkLimitationName();
        info.text[3] = press ? press->name() : std::string();
        info.text[4] = info.text[3];
        info.text[5] = configuration->substrate();
        info.text[6] = configuration->screening();
        info.text[7] = configuration->inkType();
    }
    info.text[13] = measurementConditionText(meter ? int(meter->getMeasurementCondition()) : -1);

    if (TCMSDB_ProcAdd(library, name.c_str(), "print", 0.0, 200.0, inkCount, 0, nullptr, inkNames.data(),
                       bookNames.data(), inkCount > 3 ? 3 : 0, 0, 1, info)
        != 0)
        failWith("Error in DPCSummaryPage::createProfile() - error calling TCMSDB_ProcAddExt2()");
    TCMSDB_ProcFlush(library);
    // From here on a failure must not leave a half-made profile behind.
    TCMSProcData* procData = nullptr;
    try {
        const std::string chart = data->chartPath();
        std::vector<std::string> keys;
        std::vector<int> channels, levels;
        std::vector<double> first, last;
        if (TCMS_LayoutGetKeysAndSeries(chart, keys, channels, levels, first, last) != 0)
            failWith("Error in DPCSummaryPage::createProfile() - error getting keys and series from layout");
        const int seriesCount = int(keys.size());
        std::unique_ptr<TCMS::ProcSeriesList> series =
            TCMS_ProcFileDataSeriesStructureToList(seriesCount, inkCount, keys, channels, levels, first, last);
        if (!series)
            failWith("Error in DPCSummaryPage::createProfile() - error getting keys and series from layout");

        std::vector<int> waveLengths;
        if (meter)
            for (double wave : meter->waveLengths())
                waveLengths.push_back(int(wave));
        info.text[9] = meter ? meter->geometryName() : std::string();
        info.text[12] = data->inlineMeasurement() ? kInlineInstrument : (meter ? meter->meterName() : std::string());
        info.text[8] = chart;

        child.setValue(25);
        const int colorModel = TCMS_LayoutGetColorModel(layoutNameOfChart(chart).c_str());
        procData = TCMS_ProcDataNew(library, name.c_str(), colorModel, seriesCount, *series, int(waveLengths.size()),
                                    waveLengths.data(), info, 0, -1);
        series.reset();
        if (!procData)
            failWith("Error in DPCSummaryPage::createProfile() - error calling TCMS_ProcDataNew()");

        child.setValue(50);
        const auto model = data->measureModel();
        if (!model)
            failWith("Error in DPCSummaryPage::createProfile() - empty measurement", "Empty measurement");
        for (const Measure::Model::Entry& entry : model->iterator(0)) {
            Measure::Sample* sample = entry.sample;
            const double* lab = sample ? sample->measurement(4)->measurement() : nullptr;
            if (!lab)
                failWith("Error in DPCSummaryPage::createProfile() - empty measurement", "Empty measurement");
            // One device value per ink of the profile, whatever the chart.
            const std::vector<double>& coordinates = sample->deviceCoordinates();
            if (int(coordinates.size()) != inkCount)
                failWith("Error in DPCSummaryPage::createProfile() - device values do not match the ink set",
                         "The chart's device values do not match the ink set");
            std::vector<double> device;
            for (double c : coordinates)
                device.push_back(1.0 - 0.01 * c);
            if (TCMS_ProcMeasSetSamp(procData, int(entry.number), device.data(), lab) != 0)
                failWith("Error in DPCSummaryPage::createProfile() - error calling TCMS_ProcMeasSetSamp()");
        }
        child.setValue(75);
        if (TCMS_ProcMeasSave(procData, name.c_str(), 1) != 0)
            failWith("Error in DPCSummaryPage::createProfile() - error calling TCMS_ProcMeasSave()");
    } catch (...) {
        if (procData)
            TCMS_ProcKill(procData);
        if (TCMSDB_ProcRem(library, name.c_str()) != 0)
            logErrorStream() << "Could not remove the unfinished profile " << name << '\n';
        throw;
    }
    TCMS_ProcKill(procData);
    child.setValue(100);
}
