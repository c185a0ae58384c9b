// What the refine-inks wizard's forms of the shared pages have in common:
// their texts, writing the run's record, the run's strategy, the notes
// on mapped and excluded inks, the iteration titles and the strategies a
// run may refine.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QString>

#include <string>

class QWidget;
class RIData;
class ColorObjectModel;
class ProoferModel;
class RIRun;
class RefineInksRecord;
class StrategyModel;

namespace RIPageSupport {

QString replaced(const char* key, const std::string& value);
// Writes the run's record; a failure is reported on the run's wizard and the
// wizard goes on.
void writeRecord(RIRun* run, const char* failureKey);
boost::shared_ptr<RefineInksRecord> recordOf(RIRun* run);
boost::shared_ptr<StrategyModel> strategyOf(RIRun* run);
// The mapped and excluded notes of a new choice of inks or strategy.
void showMappingNotes(QWidget* page, bool mapped, bool excluded);
void makeInkEntries(RIData& data);

extern const char* const kNoInksLeft;

} // namespace RIPageSupport

// "ITERATION n: title", with an optional second line set under the title.
QString iterationTitle(int iteration, const QString& title, const QString& secondLine);

// A writable colour strategy of transform type 1.
bool isStrategyUsableForRefineInks(const boost::shared_ptr<ColorObjectModel>& object);
// A usable strategy whose ink set lies in the proofer's and whose profile is
// the proofer's output profile.
bool isStrategyForProofer(const boost::shared_ptr<ColorObjectModel>& strategy,
                          const boost::shared_ptr<ProoferModel>& proofer);
