// What the refine-inks wizard's forms of the shared pages have in common:
// their texts, writing the run's record, the run's strategy and the notes
// on mapped and excluded inks.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QString>

#include <string>

class QWidget;
class RIData;
class RIWizard;
class RefineInksRecord;
class StrategyModel;

namespace RIPageSupport {

QString translated(const char* key);
QString replaced(const char* key, const std::string& value);
// Writes the run's record; a failure is reported and the wizard goes on.
void writeRecord(QWidget* page, RIWizard* wizard, const char* failureKey);
boost::shared_ptr<RefineInksRecord> recordOf(RIWizard* wizard);
boost::shared_ptr<StrategyModel> strategyOf(RIWizard* wizard);
// The mapped and excluded notes of a new choice of inks or strategy.
void showMappingNotes(QWidget* page, bool mapped, bool excluded);
void makeInkEntries(RIData& data);

extern const char* const kNoInksLeft;

} // namespace RIPageSupport
