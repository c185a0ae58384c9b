// The work data of an extended-gamut profile: ink set, sections, data sets,
// step results and states.
#include "Octavane/OvWizardData.h"

#include "AppServices/LocalDateTime.h"
#include "AppServices/LogStreams.h"
#include "AppServices/LoggingFolder.h"
#include "AppServices/PathHelpers.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/InkModel.h"
#include "Octavane/OvInks.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/GeneralPreferences.h"

#include <QLocale>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <stdexcept>

OvWizardData::OvWizardData() : m_inkSet(static_cast<TCMS::InkSet>(-1)) { reset(); }

// ---- ink set and workflow

void OvWizardData::setInkSet(TCMS::InkSet inkSet, const OvInkList& inks, bool discardSections, bool recalculateCurves)
{
    if (inkSet == m_inkSet && inks == m_inks)
        return;
    const bool inkSetChanged = inkSet != m_inkSet;
    if (inkSetChanged)
        m_synchronizedData.clear();
    std::vector<std::pair<boost::shared_ptr<InkModel>, TandemaCurveParameters>> defaults;
    for (const auto& ink : inks)
        defaults.emplace_back(ink, TandemaCurveParameters());
    if (m_pressCurves)
        m_pressCurves->storeCurves(defaults);
    if (inkSetChanged) {
        std::vector<OvnSectionPtr> candidates;
        candidates.push_back(boost::make_shared<OvnSectionStruct>(this, nullptr, SectionCMYK));
        const std::vector<int> setInks = octavaneInksOfInkSet(int(inkSet));
        for (size_t i = 0; i < setInks.size() && i < inks.size(); ++i) {
            const SectionID kind = sectionIdOfInk(static_cast<TCMS::InkSetInk>(setInks[i]));
            if (kind != SectionCMYK && kind != NrSectionIDs)
                candidates.push_back(boost::make_shared<OvnSectionStruct>(this, inks[i], kind));
        }
        if (discardSections) {
            m_sectionDataSets.clear();
        } else {
            for (auto it = m_sectionDataSets.begin(); it != m_sectionDataSets.end();) {
                const bool kept = std::any_of(candidates.begin(), candidates.end(),
                                              [&](const OvnSectionPtr& c) { return *c == *it->first; });
                it = kept ? std::next(it) : m_sectionDataSets.erase(it);
            }
        }
        m_inkSet = inkSet;
        for (const OvnSectionPtr& candidate : candidates) {
            const bool present = std::any_of(m_sectionDataSets.begin(), m_sectionDataSets.end(),
                                             [&](const auto& entry) { return *entry.first == *candidate; });
            if (!present)
                m_sectionDataSets[candidate];
        }
    }
    m_inks = inks.empty() ? inkModelsOfInkSet(int(inkSet)) : inks;
    if (recalculateCurves)
        updateDesiredCurves();
}

void OvWizardData::setDesiredCurveWorkflow(int workflow, const std::string& curveSetName, bool unprocess)
{
    const bool curveSetWorkflow = m_workflow == 1 || m_workflow == 2;
    const bool changed = workflow != m_workflow || (curveSetName != m_curveSetName && curveSetWorkflow);
    const bool moveStates = workflow != m_workflow && !isCmykSectionProcessed();
    m_workflow = workflow;
    m_curveSetName = curveSetName;
    if (changed && unprocess) {
        updateDesiredCurves();
        for (OvnSectionStruct* raw : sectionsInSynchronization()) {
            OvnSectionPtr section;
            for (const auto& entry : m_sectionDataSets)
                if (entry.first.get() == raw)
                    section = entry.first;
            if (!unprocessSection(section))
                logErrorStream() << "Error unprocessing section" << std::endl;
        }
    }
    if (moveStates)
        for (const auto& entry : m_sectionDataSets) {
            OvnSectionStruct& section = *entry.first;
            if (section.kind != SectionCMYK && (section.state == WaitingForCmyk || section.state == ReadyToProcess))
                section.state = workflow == 3 ? ReadyToProcess : WaitingForCmyk;
        }
}

// ---- sections and data sets

std::vector<OvnSectionPtr> OvWizardData::sectionsInKindOrder() const
{
    std::vector<OvnSectionPtr> all;
    for (const auto& entry : m_sectionDataSets)
        all.push_back(entry.first);
    std::stable_sort(all.begin(), all.end(),
                     [](const OvnSectionPtr& a, const OvnSectionPtr& b) { return a->kind < b->kind; });
    return all;
}

std::vector<OvnSectionPtr> OvWizardData::sections() const { return sortSectionsByKind(sectionsInKindOrder()); }

OvnSectionPtr OvWizardData::section(SectionID kind) const
{
    for (const OvnSectionPtr& section : sectionsInKindOrder())
        if (section->kind == kind)
            return section;
    return {};
}

std::vector<OvnDatasetPtr> OvWizardData::dataSets(const OvnSectionPtr& section) const
{
    const auto it = m_sectionDataSets.find(section);
    return it == m_sectionDataSets.end() ? std::vector<OvnDatasetPtr>() : it->second;
}

bool OvWizardData::addDataSet(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet)
{
    const auto it = m_sectionDataSets.find(section);
    if (it == m_sectionDataSets.end())
        return false;
    it->second.push_back(dataSet);
    if (section->state != Processed)
        section->state = m_workflow == 3 || section->kind == SectionCMYK || isCmykSectionProcessed() ? ReadyToProcess
                                                                                                     : WaitingForCmyk;
    if (const OvnSectionRecordPtr record = section->record()) {
        const OvnSectionRecordPtr copy = record->cloneSectionRecord();
        if (!copy || !recordDataSet(dataSet, copy))
            return false;
        section->setRecord(copy);
    }
    return true;
}

bool OvWizardData::removeDataSet(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet)
{
    const auto it = m_sectionDataSets.find(section);
    if (it == m_sectionDataSets.end() || it->second.empty())
        return false;
    bool removed = false;
    for (size_t i = 0; i < it->second.size();) {
        if (it->second[i] != dataSet) {
            ++i;
            continue;
        }
        if (section->state == Processed && dataSet->used) {
            if (!unprocessSection(section))
                return false;
        } else if (const OvnSectionRecordPtr record = section->record()) {
            const OvnSectionRecordPtr copy = record->cloneSectionRecord();
            if (!copy || !unrecordDataSet(dataSet, copy))
                return false;
            section->setRecord(copy);
        }
        it->second.erase(it->second.begin() + std::ptrdiff_t(i));
        if (it->second.empty())
            section->state = NoData;
        removed = true;
    }
    if (removed && !it->second.empty())
        for (const OvnDatasetPtr& remaining : it->second)
            remaining->setRepairedCgats(nullptr);
    return removed;
}

bool OvWizardData::unprocessSection(const OvnSectionPtr& section)
{
    if (!section)
        return false;
    section->state = ReadyToProcess;
    if (section->kind != SectionCMYK && m_workflow != 3) {
        const OvnSectionPtr cmyk = this->section(SectionCMYK);
        if (cmyk && cmyk->state != Processed)
            section->state = WaitingForCmyk;
    }
    m_averagedData.erase(section);
    m_smoothedData.erase(section);
    m_synchronizedData.erase(section);
    section->setRecord(nullptr);
    return true;
}

void OvWizardData::clearSection(const OvnSectionPtr& section)
{
    setAveragedData(section, nullptr);
    setSmoothedData(section, nullptr);
    setSynchronizedData(section, nullptr);
    const auto it = m_sectionDataSets.find(section);
    if (it != m_sectionDataSets.end())
        it->second.clear();
}

// ---- step results

void OvWizardData::storeStep(StepMap& map, const OvnSectionPtr& section, const OvnDatasetPtr& dataSet)
{
    map[section] = dataSet;
    if (dataSet)
        exportDataSet(section, dataSet);
}

OvnDatasetPtr OvWizardData::stepOf(const StepMap& map, const OvnSectionPtr& section)
{
    const auto it = map.find(section);
    return it == map.end() ? OvnDatasetPtr() : it->second;
}

void OvWizardData::setAveragedData(const OvnSectionPtr& s, const OvnDatasetPtr& d) { storeStep(m_averagedData, s, d); }
void OvWizardData::setSmoothedData(const OvnSectionPtr& s, const OvnDatasetPtr& d) { storeStep(m_smoothedData, s, d); }
void OvWizardData::setSynchronizedData(const OvnSectionPtr& s, const OvnDatasetPtr& d)
{
    storeStep(m_synchronizedData, s, d);
}
OvnDatasetPtr OvWizardData::averagedData(const OvnSectionPtr& s) const { return stepOf(m_averagedData, s); }
OvnDatasetPtr OvWizardData::smoothedData(const OvnSectionPtr& s) const { return stepOf(m_smoothedData, s); }
OvnDatasetPtr OvWizardData::synchronizedData(const OvnSectionPtr& s) const { return stepOf(m_synchronizedData, s); }

// ---- queries

bool OvWizardData::allSectionsProcessed() const
{
    return std::all_of(m_sectionDataSets.begin(), m_sectionDataSets.end(),
                       [](const auto& entry) { return entry.first->state == Processed; });
}

bool OvWizardData::isCmykSectionProcessed() const
{
    const OvnSectionPtr cmyk = section(SectionCMYK);
    return cmyk && cmyk->state == Processed;
}

bool OvWizardData::hasDataSets() const
{
    return std::any_of(m_sectionDataSets.begin(), m_sectionDataSets.end(),
                       [](const auto& entry) { return !entry.second.empty(); });
}

bool OvWizardData::isDataSetFileAdded(const std::string& path, bool& sameName) const
{
    sameName = false;
    std::string lastComponent;
    fileNameOfPath(path, lastComponent);
    for (const OvnSectionPtr& section : sectionsInKindOrder())
        for (const OvnDatasetPtr& dataSet : m_sectionDataSets.at(section)) {
            if (dataSet->originalFolderPath.empty())
                continue;
            if (appendPath(dataSet->originalFolderPath, dataSet->name) == path)
                return true;
            if (lastComponent == dataSet->name)
                sameName = true;
        }
    return false;
}

std::set<std::string> OvWizardData::dataSetNames(const OvnSectionPtr& section) const
{
    std::set<std::string> names;
    for (const OvnDatasetPtr& dataSet : dataSets(section))
        names.insert(dataSet->name);
    return names;
}

OvInkList OvWizardData::sectionInks(const OvnSectionPtr& section) const
{
    OvInkList inks(m_inks.begin(), m_inks.begin() + std::ptrdiff_t(std::min<size_t>(4, m_inks.size())));
    if (m_inks.size() == 4 || !section || section->kind == SectionCMYK || inks.size() < 4)
        return inks;
    switch (section->kind) {
    case SectionRed:
    case SectionOrange: inks[0] = section->extraInk; break;
    case SectionGreen: inks[1] = section->extraInk; break;
    case SectionBlue:
    case SectionViolet: inks[2] = section->extraInk; break;
    default: break;
    }
    return inks;
}

bool OvWizardData::hasProcessedSection() const
{
    return std::any_of(m_sectionDataSets.begin(), m_sectionDataSets.end(),
                       [](const auto& entry) { return entry.first->state == Processed; });
}

std::vector<OvnSectionStruct*> OvWizardData::sectionsInSynchronization() const
{
    std::vector<OvnSectionStruct*> result;
    for (const OvnSectionPtr& section : sectionsInKindOrder()) {
        const OvnSectionRecordPtr record = section->record();
        if (record
            && (record->sectionPage() == OvnSectionRecord::Synchronize
                || record->sectionPage() == OvnSectionRecord::Finished))
            result.push_back(section.get());
    }
    return result;
}

OvnSectionPtr OvWizardData::sectionForInks(const std::vector<TCMS::InkSetInk>& inks, bool* needsStandardizing) const
{
    if (needsStandardizing)
        *needsStandardizing = false;
    auto contains = [](const std::vector<TCMS::InkSetInk>& list, int ink, bool standardize) {
        return std::any_of(list.begin(), list.end(), [&](TCMS::InkSetInk c) {
            return standardize ? standardizeOctavaneInk(int(c)) == standardizeOctavaneInk(ink) : int(c) == ink;
        });
    };
    for (const OvnSectionPtr& section : sectionsInKindOrder()) {
        const bool match = std::all_of(inks.begin(), inks.end(),
                                       [&](TCMS::InkSetInk ink) { return contains(section->channels, ink, true); });
        if (!match)
            continue;
        if (needsStandardizing)
            *needsStandardizing = !std::all_of(
                inks.begin(), inks.end(), [&](TCMS::InkSetInk ink) { return contains(section->channels, ink, false); });
        return section;
    }
    return {};
}

void OvWizardData::exportDataSet(const OvnSectionPtr& section, const OvnDatasetPtr& dataSet)
{
    if (!dataSet)
        return;
    std::string error;
    const std::string logging = loggingFolder(&error);
    // Without a logging folder the file would land beside the working folder.
    const std::string folder = logging.empty() ? std::string() : appendPath(logging, "octavane");
    if (folder.empty() || (!isExistingDirectory(folder) && !makeDirectory(folder))) {
        logErrorStream() << "Could not create octavane folder: " << folder << std::endl;
        return;
    }
    if (m_exportTimeStamp.empty())
        m_exportTimeStamp = currentTimeStamp();
    // The data set's name becomes one component of a file name, never a path.
    std::string name = dataSet->name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == '\0'; }, '_');
    if (name == "." || name == "..")
        name = "_";
    const std::string path =
        appendPath(folder, sectionKindName(section) + "_" + name + "_" + m_exportTimeStamp + ".txt");
    if (const auto cgats = dataSet->currentCgats())
        cgats->SaveAs(path.c_str());
}

// ---- section records

bool OvWizardData::recordDataSet(const OvnDatasetPtr& dataSet, const OvnSectionRecordPtr& record)
{
    if (!dataSet || !record)
        return false;
    return record->appendMeasurement(measurementEntryOf(*dataSet));
}

bool OvWizardData::unrecordDataSet(const OvnDatasetPtr& dataSet, const OvnSectionRecordPtr& record)
{
    return dataSet && record && record->removeMeasurement(dataSet->name);
}

void OvWizardData::restoreSection(const OvnSectionPtr& section, const OvnSectionRecordPtr& record)
{
    if (!section || !record)
        throw std::runtime_error("invalid params");
    const QString format = QLocale().dateTimeFormat(QLocale::ShortFormat);
    auto dateOf = [&](const std::string& text) { return QDateTime::fromString(QString::fromStdString(text), format); };
    const int extra = int(sectionExtraChannel(section));
    for (const OvnMeasurementEntry& entry : record->measurementEntries()) {
        // A data set always holds its measurements.
        if (!entry.cgats)
            throw std::runtime_error("Could not read measurements of " + entry.name);
        addDataSet(section,
                   boost::make_shared<OvnDatasetStruct>(extra, entry.cgats, entry.name, entry.originalFolderPath,
                                                        dateOf(entry.creationDate), "", entry.used));
    }
    // clang-format off
    const struct {
        int step;
        const char* key;
        void (OvWizardData::*store)(const OvnSectionPtr&, const OvnDatasetPtr&);
    } steps[] = {
        {OvnSectionRecord::AveragedStep, "AVERAGE", &OvWizardData::setAveragedData},
        {OvnSectionRecord::SmoothedStep, "SMOOTH", &OvWizardData::setSmoothedData},
        {OvnSectionRecord::SynchronizedStep, "SYNCHRONIZED", &OvWizardData::setSynchronizedData},
    };
    // clang-format on
    for (const auto& step : steps) {
        boost::shared_ptr<TCgats> cgats;
        std::string date;
        if (!record->stepResult(step.step, cgats, date))
            continue;
        if (!cgats)
            throw std::runtime_error("Could not read measurements of " + std::string(step.key));
        const auto result =
            boost::make_shared<OvnDatasetStruct>(extra, cgats, localize(step.key, ""), "-", dateOf(date), "", true);
        // The pages that go on from a step read its result through a profile.
        if (!result->createTemporaryProfile())
            throw std::runtime_error("Could not create temporary profile");
        (this->*step.store)(section, result);
    }
    if (record->sectionPage() == OvnSectionRecord::Finished)
        section->state = Processed;
    OvInkCurves curves;
    if (record->compensationCurveMap(curves))
        for (const auto& [ink, curve] : curves)
            setCompensationCurve(section, ink, curve);
    section->setRecord(record);
}

bool OvWizardData::reloadSection(const OvnSectionPtr& section, const OvnSectionRecordPtr& record)
{
    if (!section || !record)
        return false;
    clearSection(section);
    try {
        restoreSection(section, record);
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << std::endl;
        return false;
    }
    return true;
}

// ---- reset

void OvWizardData::reset()
{
    m_inkSet = static_cast<TCMS::InkSet>(-1);
    m_differenceFunction = ColorSettingsPreferences::instance()->differenceFunction();
    m_pressCurves = makeNewTandemaWrapper("Tmp");
    m_workflow = GeneralPreferences::instance()->octavaneWorkflow();
    m_curveSetName = GeneralPreferences::instance()->octavaneCurveset();
    m_viewSettings = boost::make_shared<OvMeasurementViewGUISettings>();
    if (!m_pressCurves)
        throw std::runtime_error("Failed to initialize Tandema");
}
