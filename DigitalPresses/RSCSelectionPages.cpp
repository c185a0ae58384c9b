#include "DigitalPresses/RSCSelectionPages.h"

#include "DigitalPresses/RSCResumeChecks.h"
#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"

#include "AppServices/Progress.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/ColorObjectFilters.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategiesModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/CreateStrategyDialog.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <exception>

namespace {

QString nextName(QWizard* wizard) { return wizardButtonName(wizard, QWizard::NextButton); }

} // namespace

bool isStrategyUsableForConfiguration(const boost::shared_ptr<ColorObjectModel>& model,
                                      const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!model || !model->isStrategy() || model->isWriteProtected() || !model->isDigitalStrategy())
        return false;
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(model);
    if (!strategy || !configuration || !configurationFitsStrategyFilter(strategy)(configuration))
        return false;
    const auto profile = strategy->effectiveProfile();
    return profile && !profile->isStandardEpmProfile();
}

RSCSelectSpotColorsPage::RSCSelectSpotColorsPage(RSCRun* run) : SelectInksPage(run->dialog()), m_run(run)
{
    setTitle(translateToQString("SELECT SPOT COLORS"));
    setHeaderText(translateToQString("PLEASE SELECT THE SPOT COLORS TO REFINE FOR THE PRESS CONFIGURATION:"));
}

void RSCSelectSpotColorsPage::customizeInkSelector(ColorObjectsSelectorDialog* dialog)
{
    dialog->setMessageText(translateToQString("SELECT THE SPOT COLOR(S) YOU WANT TO REFINE."));
}

void RSCSelectSpotColorsPage::initializePage()
{
    const auto data = m_run->wizardData();
    setAddFromFileButton(true, translateToQString("ADD INKS FROM A PDF file..."));
    setInkFilter(data->inkFilter());
    setNoteText(
        translateToQString("IF A SELECTED INK IS MAPPED IN THE COLOR STRATEGY, THE DESTINATION INK WILL BE REFINED. "
                           "INPUT/OUTPUT INKS FOR THE COLOR STRATEGY CANNOT BE REFINED."));
    if (data->startFlags() & SpotColorsGiven)
        setInks(data->selectedInks(), true);
    SelectInksPage::initializePage();
    nameWizardButtons(wizard());
    setInstructionText(
        translateToQString("ADD THE SPOT COLORS THAT YOU WANT TO REFINE AND CLICK %1.").arg(nextName(wizard())));
}

bool RSCSelectSpotColorsPage::validatePage()
{
    if (!SelectInksPage::validatePage())
        return false;
    Progress progress;
    bool mapped = false;
    bool excluded = false;
    // The strategy page reports mapped and excluded inks.
    m_run->wizardData()->setInks(inks(), true, &progress, &mapped, &excluded);
    setWarning(QString());
    return true;
}

bool RSCSelectSpotColorsPage::autoAdvanceOnResume()
{
    const auto data = m_run->wizardData();
    const auto record = data->resumeRecord();
    if (!record)
        return false;
    InkList found;
    std::vector<RefineSpotColorRecordPtr> entries = record->SpotColors;
    entries.insert(entries.end(), record->OtherSpotColors.begin(), record->OtherSpotColors.end());
    for (const auto& entry : entries) {
        QString missing;
        const auto ink = findRecordedInk(entry, missing);
        if (!ink) {
            setErrorMessage(missing);
            return false;
        }
        found.push_back(ink);
    }
    data->setInks(found, false, nullptr, nullptr, nullptr);
    setInks(found, false);
    return true;
}

RSCSelectStrategyAndInkSetPage::RSCSelectStrategyAndInkSetPage(RSCRun* run)
    : SelectStrategyPage(run->dialog()), m_run(run)
{
    setTitle(translateToQString("SELECT A COLOR STRATEGY"));
    setHeaderText(translateToQString("FOR WHICH COLOR STRATEGY DO YOU WANT TO REFINE?"));
    setLinkFlags(ShowInfoLink | FindLink | CreateLink);
}

void RSCSelectStrategyAndInkSetPage::createStrategy()
{
    const auto configuration = m_run->wizardData()->pressConfiguration();
    if (!configuration)
        return;
    CreateStrategyDialog dialog(configuration->profile(), configuration->configurationText(),
                                CreateStrategyDialog::LockProfile, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const StrategyModelPtr strategy = findStrategyByName(dialog.strategyName());
    if (strategy) {
        // The new strategy converts spot colours with the configuration's inks only.
        strategy->setInkSubset(configuration->inkSet(), false, nullptr);
        try {
            strategy->save(nullptr);
        } catch (const std::exception&) {
            // The page still offers the strategy; its conversions are recalculated when used.
        }
    }
    refreshStrategies(strategy);
}

void RSCSelectStrategyAndInkSetPage::initializePage()
{
    const auto data = m_run->wizardData();
    const auto configuration = data->pressConfiguration();
    setStrategyFilter([configuration](boost::shared_ptr<ColorObjectModel> strategy) {
        return isStrategyUsableForConfiguration(strategy, configuration);
    });
    if (data->startFlags() & StrategyGiven)
        setStrategy(data->strategy(), false);
    SelectStrategyPage::initializePage();
    setInstructionText(translateToQString("SELECT A COLOR STRATEGY AND CLICK %1.").arg(nextName(wizard())));
}

bool RSCSelectStrategyAndInkSetPage::validatePage()
{
    if (!SelectStrategyPage::validatePage())
        return false;
    const auto data = m_run->wizardData();
    const auto strategy = selectedStrategy();
    if (m_run->dialog()->isResuming()) {
        data->setStrategy(strategy, false, nullptr, nullptr, nullptr);
    } else {
        Progress progress;
        bool mapped = false;
        bool excluded = false;
        data->setStrategy(strategy, true, &progress, &mapped, &excluded);
        if (mapped)
            QMessageBox::information(
                this, translateToQString("MESSAGE"),
                translateToQString("ONE OR MORE OF THE SELECTED INKS ARE MAPPED IN THE COLOR STRATEGY. THE "
                                   "DESTINATION INKS WILL BE REFINED."),
                QMessageBox::Ok);
        if (excluded)
            QMessageBox::information(
                this, translateToQString("MESSAGE"),
                translateToQString("ONE OR MORE OF THE SELECTED INKS MATCH THE COLOR STRATEGY INPUT/OUTPUT INKS, "
                                   "THEY WERE EXCLUDED."),
                QMessageBox::Ok);
    }
    if (data->selectedInks().empty()) {
        setWarning(translateToQString(
            "AFTER EXCLUDING THE COLOR STRATEGY INPUT/OUTPUT INKS, THERE ARE NO INKS LEFT TO REFINE."));
        return false;
    }
    if (strategy)
        strategy->markRecentlyUsed();
    return true;
}

bool RSCSelectStrategyAndInkSetPage::strategyChanged()
{
    const bool result = SelectStrategyPage::strategyChanged();
    const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(selectedStrategy());
    const auto configuration = m_run->wizardData()->pressConfiguration();
    const auto press = configuration ? configuration->press() : nullptr;
    if (strategy && strategy->inkSetNumber() == 1 && press && !press->supportsEpm())
        setWarning(translateToQString(
            "YOU'VE SELECTED AN EPM STRATEGY BUT THIS DEVICE DOES NOT SUPPORT THEM. YOU WILL NOT BE ABLE "
            "TO SEND CHARTS TO THE PRESS"));
    return result;
}

bool RSCSelectStrategyAndInkSetPage::autoAdvanceOnResume()
{
    const auto record = m_run->wizardData()->resumeRecord();
    const std::string name = record ? record->StrategyName : std::string();
    const auto strategy = findStrategyByName(name);
    if (!strategy) {
        setErrorMessage(translateReplacingToQString("COULD NOT FIND COLOR STRATEGY: %1", {"%1", name}, std::string()));
        return false;
    }
    setStrategy(strategy, true);
    return true;
}
