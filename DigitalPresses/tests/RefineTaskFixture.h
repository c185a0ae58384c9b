// A refine-spot-colours task of a press configuration in the task store:
// automatic when it names an inline session, else manual.
#pragma once

#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace RefineTaskTest {

// Fills the record in order, first its kind and session, then the configuration's ids, then the
// inks, and stores it last, so the store receives it complete. A non-empty sessionKey picks the
// automatic record and becomes its InlineSessionId; an empty one picks the manual record, which
// gets no session.
inline boost::shared_ptr<RefineSpotColorsRecord>
storeRefineTask(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration, const std::string& sessionKey,
                const std::vector<std::string>& spotInks = {})
{
    boost::shared_ptr<RefineSpotColorsRecord> record;
    if (!sessionKey.empty()) {
        auto automatic = boost::make_shared<AutomaticRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
        automatic->UseInlineSpectro = true;
        automatic->InlineSessionId = sessionKey;
        record = automatic;
    } else {
        record = boost::make_shared<ManualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    }
    record->DigitalPressId = configuration->pressId();
    record->CmsId = configuration->cmsId();
    // Entries keep the order of spotInks, and the default empty list adds none. A list with "Leaf"
    // gives one entry with InkBookName "Spot" and InkName "Leaf".
    for (const auto& name : spotInks) {
        auto entry = boost::make_shared<ManualRefineSpotColorRecord>();
        entry->InkBookName = "Spot";
        entry->InkName = name;
        record->SpotColors.push_back(entry);
    }
    incompleteWorkModel()->storeRefineSpotColorsRecord(configuration, record);
    return record;
}

} // namespace RefineTaskTest
