#include "Proofers/RefineInksTasks.h"

#include "Proofers/RIData.h"
#include "Proofers/RIWizard.h"
#include "Proofers/SelectProoferForStrategyDialog.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/OffGuiThread.h"
#include "AppServices/TextLookup.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfilesModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/MessageDialog.h"
#include "WizardParts/MeasurementModeQuestion.h"

#include <boost/make_shared.hpp>

#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

void warn(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, translateToQString("MESSAGE"), text, QMessageBox::Ok);
}

std::string loc1(const char* key, const std::string& value)
{
    return localizeReplace1(key, {"%1", value}, std::string());
}

// The record differs from the proofer: "CONTINUE" keeps the proofer.
bool keepProofer(QWidget* parent, const QString& difference)
{
    const MessageDialogButton other("SELECT DIFFERENT PROOFER", QMessageBox::RejectRole);
    const MessageDialogButton keep("CONTINUE", QMessageBox::AcceptRole);
    MessageDialog box(parent, QMessageBox::Question, translateToQString("MESSAGE"),
                      difference + QStringLiteral("\n\n")
                          + translateToQString("DO YOU WANT TO SELECT A DIFFERENT PROOFER?"),
                      makeButtonList(other, keep), keep, Qt::WindowFlags());
    box.exec();
    return box.clickedButton() && box.clickedButton() == box.findButton(keep);
}

// The proofers as a user's look-up reads them when none were read yet: the
// server is asked off the GUI thread, whose events go on meanwhile. False
// when the application's exit ended the wait.
bool readProofersForALookUp()
{
    const auto& root = colorObjectDatabaseModel();
    if (!root)
        return true;
    const KeepGuiEventsGoing lookingUp;
    root->proofers()->numProofers();
    return !lookingUp.endedByExit();
}

bool pickOtherProofer(const boost::shared_ptr<RefineInksRecord>& record)
{
    // The chooser lists what the look-up read: its making waits on nothing.
    readProofersForALookUp();
    SelectProoferForStrategyDialog dialog(findStrategyByName(record->StrategyName), false, nullptr);
    auto proofer = boost::dynamic_pointer_cast<ProoferModel>(dialog.execForSelection());
    if (!proofer)
        return false;
    record->StationId = proofer->stationId();
    record->CmsId = proofer->deviceId();
    record->ProoferName = proofer->prooferName();
    return true;
}

int runWizard(std::unique_ptr<RIWizard> wizard, boost::shared_ptr<ColorObjectModel>* finalStrategy = nullptr)
{
    int result = wizard->isRecording() ? wizard->exec() : int(QDialog::Rejected);
    while (wizard->wantsRestart()) {
        auto record = wizard->resumedRecord();
        const QPointer<QWidget> parent(wizard->parentWidget());
        const bool hadParent = parent;
        const bool selectProofer = wizard->selectProoferMode();
        // A resumed run goes on with the run's own tolerances.
        const WizardRunSettings run = wizard->runSettings();
        if (finalStrategy)
            *finalStrategy = wizard->data()->strategy();
        wizard.reset();
        // The record's proofer is looked up by this action, with the
        // events going; they may close the window the run opens on, or end
        // the program.
        bool exiting = false;
        const ProoferModelPtr proofer = record ? lookUpRecordProofer(*record, &exiting) : ProoferModelPtr();
        if (exiting || (hadParent && !parent))
            return QDialog::Rejected;
        wizard = std::make_unique<RIWizard>(parent.data(), record, proofer, selectProofer, run);
        result = wizard->isRecording() ? wizard->execResuming(RefineInks::resumeStepCount(record), QString(), QString())
                                       : int(QDialog::Rejected);
    }
    if (finalStrategy)
        *finalStrategy = wizard->data()->strategy();
    return result;
}

} // namespace

int runRefineInksWizardForProofer(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer,
                                  const boost::shared_ptr<ProoferPreferencesModel>& prooferPreferences,
                                  bool selectProoferMode, const std::string& strategyDisplayName)
{
    return runWizard(std::make_unique<RIWizard>(parent, proofer, nullptr, std::vector<boost::shared_ptr<InkModel>>(),
                                                prooferPreferences, selectProoferMode, strategyDisplayName));
}

int runRefineInksWizardForStrategy(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& strategy,
                                   const boost::shared_ptr<ProoferPreferencesModel>& prooferPreferences,
                                   const std::string& strategyDisplayName, const WizardRunSettings& run,
                                   boost::shared_ptr<ColorObjectModel>* finalStrategy)
{
    return runWizard(std::make_unique<RIWizard>(parent, nullptr, strategy, std::vector<boost::shared_ptr<InkModel>>(),
                                                prooferPreferences, true, strategyDisplayName, run),
                     finalStrategy);
}

bool confirmStrategyMeasurementMode(const boost::shared_ptr<StrategyModel>& strategy)
{
    const int profileCondition = strategy ? measurementConditionOfProfile(strategy->destinationProfileOrNull()) : -1;
    return confirmMeasurementModes(nullptr, profileCondition, SpectroPreferences::instance()->measurementMode());
}

ProoferModelPtr lookUpRecordProofer(const RefineInksRecord& record, bool* exiting)
{
    const bool goesOn = readProofersForALookUp();
    if (exiting)
        *exiting = !goesOn;
    return findProoferByIds(record.StationId, record.CmsId);
}

int resumeRefineInksWizard(QWidget* parent, const boost::shared_ptr<RefineInksRecord>& record)
{
    // The look-up's events may close the window the run opens on, or end
    // the program.
    const QPointer<QWidget> window(parent);
    bool exiting = false;
    const ProoferModelPtr proofer = record ? lookUpRecordProofer(*record, &exiting) : ProoferModelPtr();
    if (exiting || (parent && !window))
        return QDialog::Rejected;
    RIWizard wizard(parent, record, proofer, false);
    if (!wizard.isRecording())
        return QDialog::Rejected;
    return wizard.execResuming(RefineInks::resumeStepCount(record), QString(), QString());
}

boost::shared_ptr<RefineInksRecord> askResumeUnfinishedRefinement(QWidget* parent,
                                                                  const boost::shared_ptr<ProoferModel>& proofer)
{
    IncompleteWorkModel* model = incompleteWorkModel();
    if (!model || !proofer)
        return {};
    auto found = model->findRefineInksRecord(prooferLookup(proofer));
    if (!found)
        return {};
    if (!found->isResumable()) {
        warn(parent,
             translateToQString(
                 "THERE IS AN UNFINSIHED INKS REFINEMENT FOR THE PROOFER WHICH IS NOT SUPPORTED BY THIS VERSION "
                 "OF THE SOFTWARE.")
                 + QStringLiteral("\n\n")
                 + translateToQString(
                     "TO RESUME THE SESSION YOU MUST USE THE VERSION OF THE SOFTWARE IN WHICH IT WAS CREATED.")
                 + QStringLiteral("\n\n")
                 + translateToQString(
                     "IF YOU COMPLETE A NEW SESSION OR SAVE AND QUIT THE UNFINISHED SESSION WILL BE DELETED."));
        return {};
    }
    const MessageDialogButton fresh("START NEW SESSION", QMessageBox::RejectRole);
    const MessageDialogButton resume("RESUME", QMessageBox::AcceptRole);
    MessageDialog box(
        parent, QMessageBox::Question, translateToQString("CHROMAPLAN"),
        translateToQString(
            "THERE IS AN UNFINISHED INKS REFINEMENT FOR THIS PROOFER, DO YOU WANT TO RESUME IT OR START A "
            "NEW ONE? IF YOU COMPLETE A NEW SESSION, THE UNFINISHED REFINEMENT WILL BE DELETED."),
        makeButtonList(fresh, resume), resume, Qt::WindowFlags());
    box.exec();
    if (!box.clickedButton() || box.clickedButton() != box.findButton(resume))
        return {};
    return boost::make_shared<RefineInksRecord>(found);
}

void startRefineInksForProofer(QWidget* parent, const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!proofer)
        return;
    if (auto record = askResumeUnfinishedRefinement(parent, proofer)) {
        if (confirmRecordProofer(parent, record))
            resumeRefineInksWizard(parent, record);
        return;
    }
    runRefineInksWizardForProofer(parent, proofer, nullptr, false, std::string());
}

std::string taskFolderFromMimeData(const QMimeData* data)
{
    namespace fs = std::filesystem;
    if (!data || !data->hasUrls())
        return {};
    fs::path common;
    bool first = true;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const fs::path file = fs::path(url.toLocalFile().toStdString()).lexically_normal();
        if (first) {
            common = file;
            first = false;
            continue;
        }
        fs::path shared;
        for (auto a = common.begin(), b = file.begin(); a != common.end() && b != file.end() && *a == *b; ++a, ++b)
            shared /= *a;
        common = shared;
    }
    if (first || common.empty())
        return {};
    std::error_code ec;
    fs::path folder = fs::is_directory(common, ec) ? common : common.parent_path();
    while (!folder.empty()) {
        // A link is never followed out of the dropped tree.
        const fs::path record = folder / "record.xml";
        if (fs::is_regular_file(fs::symlink_status(record, ec)))
            return folder.string();
        const fs::path up = folder.parent_path();
        if (up == folder)
            break;
        folder = up;
    }
    return {};
}

bool confirmRecordProofer(QWidget* parent, const boost::shared_ptr<RefineInksRecord>& record)
{
    if (!record)
        return false;
    // The look-up's events may close the window asked on.
    const QPointer<QWidget> window(parent);
    auto proofer = lookUpRecordProofer(*record);
    if (parent && !window)
        return false;
    if (!proofer) {
        if (record->ProoferName.empty())
            return true;
        warn(parent, QString::fromStdString(loc1("COULD NOT FIND PROOFER: %1", record->ProoferName)));
        return pickOtherProofer(record);
    }
    const QString recorded = QString::fromStdString(record->ProoferName);
    if (recorded.compare(QString::fromStdString(proofer->prooferName()), Qt::CaseInsensitive) != 0) {
        const QString text = translateReplacingToQString(
            "THE PROOFER IN THE RECORD HAS A DIFFERENT NAME. IN THE RECORD IT IS CALLED '%1' BUT IT IS NOW "
            "IDENTIFIED AS '%2'.",
            {"%1", record->ProoferName}, {"%2", proofer->prooferName()}, std::string());
        if (!keepProofer(parent, text))
            return pickOtherProofer(record);
    }
    if (proofer->inkSetNumber() != record->StrategyInkSet) {
        const QString text = translateReplacingToQString(
            "THE PROOFER IN THE RECORD HAS A DIFFERENT INK SET SPECIFIED. IN THE RECORD IT IS SPECIFIED AS '%1' BUT "
            "IT IS NOW SPECIFIED AS '%2'.",
            {"%1", inkSetName(record->StrategyInkSet, 1)}, {"%2", inkSetName(proofer->inkSetNumber(), 1)},
            std::string());
        if (!keepProofer(parent, text))
            return pickOtherProofer(record);
    }
    return true;
}

void validateRefineInksRecord(const boost::shared_ptr<RefineInksRecord>& record)
{
    if (!record)
        throw std::runtime_error(localizeKey("NO RECORD"));
    if (!record->ProoferName.empty() && !lookUpRecordProofer(*record))
        throw std::runtime_error(loc1("COULD NOT FIND PROOFER: %1", record->ProoferName));
    StrategyModelPtr strategy;
    if (!record->StrategyName.empty()) {
        strategy = findStrategyByName(record->StrategyName);
        if (!strategy)
            throw std::runtime_error(loc1("COULD NOT FIND COLOR STRATEGY: %1", record->StrategyName));
        if (strategy->inkSetNumber() != record->StrategyInkSet)
            throw std::runtime_error(localizeKey("THE COLOR STRATEGY HAS A DIFFERENT INKSET TO THE RECORD"));
    }
    if (!record->ProfileName.empty() && !findProfile(record->ProfileName))
        throw std::runtime_error(loc1("COULD NOT FIND PROFILE: %1", record->ProfileName));
    for (const auto& entry : record->Inks) {
        if (!entry)
            continue;
        auto ink = findInk(entry->InkBookName, entry->InkName);
        if (!ink)
            throw std::runtime_error(localizeReplace2("COULD NOT FIND INK: %1 %2", {"%1", entry->InkBookName},
                                                      {"%2", entry->InkName}, std::string()));
        // Without a strategy there is nothing to compare the Lab values with.
        double lab[3] = {0.0, 0.0, 0.0};
        if (!strategy || !strategy->referenceLab(ink, lab))
            continue;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(lab[i] - entry->SpotLabValues[i]) > 0.5)
                throw std::runtime_error(
                    localizeReplace2("INK '%1' IN BOOK '%2' HAS LAB VALUES THAT DO NOT MATCH THE RECORD.",
                                     {"%1", entry->InkName}, {"%2", entry->InkBookName}, std::string()));
    }
}

ProoferLookup prooferLookup(const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!proofer)
        return {};
    return {[proofer] { return proofer->stationId(); }, [proofer] { return proofer->deviceId(); }};
}

int iterationResumeSteps(const boost::shared_ptr<RefineInksRecord>& record)
{
    if (!record || record->PageId < RefineInksRecord::PrintPage)
        return 0;
    const int t = int(record->TintRefinementFileNames.size());
    int c = 0;
    for (const auto& files : record->IterationCgatsFileNames)
        c += int(files.size());
    int steps = t + t + 5 * c;
    if (record->PageId == RefineInksRecord::PrintPage || record->PageId == RefineInksRecord::MeasurePage)
        ++steps;
    if (record->PageId == RefineInksRecord::SummaryPage)
        ++steps;
    return steps;
}

int RefineInks::resumeStepCount(const boost::shared_ptr<RefineInksRecord>& record)
{
    if (!record)
        return 0;
    switch (record->PageId) {
    case RefineInksRecord::SelectInksPage:
    case RefineInksRecord::SelectProoferPage: return 1;
    case RefineInksRecord::SelectStrategyPage: return 2;
    case RefineInksRecord::OutOfGamutPage: return 3;
    case RefineInksRecord::ChartSizePage: return 4;
    case RefineInksRecord::PrintPage:
    case RefineInksRecord::MeasurePage:
    case RefineInksRecord::ResultPage:
    case RefineInksRecord::SummaryPage: return 4 + iterationResumeSteps(record);
    default: return 0;
    }
}
