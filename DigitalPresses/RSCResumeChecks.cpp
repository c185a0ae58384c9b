// Resume checks of an unfinished refine-spot-colours task. The task keeps
// the strategy's effective profile and its reference Lab of each spot
// colour, so those are what the checks compare with.
#include "DigitalPresses/RSCResumeChecks.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"

#include <QMessageBox>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

std::string profileNameOf(const ProfileModelPtr& profile) { return profile ? profile->profileName() : std::string(); }

} // namespace

void validateRefineTaskForResume(QWidget* parent, const boost::shared_ptr<RefineSpotColorsRecord>& record)
{
    if (!record)
        return;
    const std::string domain;
    const auto strategy = findStrategyByName(record->StrategyName);
    if (!strategy)
        fail(localizeReplace1("STRATEGY %1 NOT FOUND.", {"%1", record->StrategyName}, domain));
    if (strategy->inkSetNumber() != record->StrategyInkSet)
        fail(localizeReplace2("STRATEGY INKSET IS '%1' WHILE IT WAS '%2' WHEN THE SESSION WAS SAVED.",
                              {"%1", inkSetName(strategy->inkSetNumber(), 1)},
                              {"%2", inkSetName(record->StrategyInkSet, 1)}, domain));
    // A strategy without a profile has no name to match and never passes.
    const auto strategyProfile = strategy->effectiveProfile();
    if (!strategyProfile || profileNameOf(strategyProfile) != record->ProfileName)
        fail(localizeReplace2(
            "DESTINATION PROFILE OF STRATEGY IS '%1' WHILE THE PROFILE USED IN THE REFINEMENT SESSION WAS '%2'.",
            {"%1", profileNameOf(strategyProfile)}, {"%2", record->ProfileName}, domain));
    const auto configuration = findPressCalibration(record->DigitalPressId, record->CmsId);
    if (!configuration)
        fail("CONFIGURATION NOT FOUND");
    const auto configurationProfile = configuration->profile();
    if (!configurationProfile || profileNameOf(configurationProfile) != record->ProfileName)
        fail(localizeReplace2("PROFILE '%1' IS ATTATCHED TO THE CONFIGURATION WHILE THE UNFINISHED REFINEMENT "
                              "SESSION USED PROFILE '%2'.",
                              {"%1", profileNameOf(configurationProfile)}, {"%2", record->ProfileName}, domain));
    // The spot colours outside the quit cycle come back with their values
    // too: they are checked alike.
    std::vector<RefineSpotColorRecordPtr> entries = record->SpotColors;
    entries.insert(entries.end(), record->OtherSpotColors.begin(), record->OtherSpotColors.end());
    for (const auto& entry : entries) {
        if (!entry)
            continue;
        const auto ink = findInk(entry->InkBookName, entry->InkName);
        if (!ink)
            fail(localizeReplace2("INK '%1' COULD NOT BE FOUND IN BOOK '%2'.", {"%1", entry->InkName},
                                  {"%2", entry->InkBookName}, domain));
        // The saver took the strategy's reference Lab (0, 0, 0 when it could
        // not be read); the same source is asked here.
        double lab[3] = {0.0, 0.0, 0.0};
        strategy->referenceLab(ink, lab);
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(lab[c] - entry->SpotLabValues[std::size_t(c)]) <= 0.5))
                fail(localizeReplace2("INK '%1' IN BOOK '%2' HAS LAB VALUES THAT DO NOT MATCH THE RECORD.",
                                      {"%1", entry->InkName}, {"%2", entry->InkBookName}, domain));
    }
    const auto* automatic = dynamic_cast<const AutomaticRefineSpotColorsRecord*>(record.get());
    if (!automatic)
        return;
    const int saved = automatic->MeasurementCondtion;
    Measure::Meter* meter = Measure::Meter::instance();
    const int current = meter ? int(meter->getMeasurementCondition()) : -1;
    if (saved >= 0 && current >= 0 && saved != current)
        QMessageBox::warning(parent, translateToQString("WARNING"),
                             translateReplacingToQString("THE MEASUREMENT CONDITION OF THE ATTATCHED "
                                                         "SPECTROPHOTOMETER IS CURRENTLY M%1 WHILE IT WAS M%2 DURING "
                                                         "THE RECORDING OF THE SESSION THAT IS BEING RESTORED.",
                                                         {"%1", std::to_string(current)}, {"%2", std::to_string(saved)},
                                                         std::string()),
                             QMessageBox::Ok);
}

boost::shared_ptr<InkModel> findRecordedInk(const boost::shared_ptr<RefineSpotColorRecord>& entry, QString& missing)
{
    const auto ink = entry ? findInk(entry->InkBookName, entry->InkName) : nullptr;
    if (!ink)
        missing =
            translateReplacingToQString("COULD NOT FIND INK: %1 %2", {"%1", entry ? entry->InkBookName : std::string()},
                                        {"%2", entry ? entry->InkName : std::string()}, std::string());
    return ink;
}
