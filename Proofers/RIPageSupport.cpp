/*
 * Holds the helpers shared by the refine-inks pages, the translation of page ids into record
 * pages, and the tests that decide which strategies a run may refine. The helpers take the run and
 * reach its recorder, record and strategy through it; the recorder and the strategy can be absent,
 * and callers get null then. The strategy tests build on each other, from what is usable at all to
 * what fits one proofer.
 */
#include "Proofers/RIPageSupport.h"

#include "Proofers/RIData.h"
#include "Proofers/RIRun.h"
#include "Proofers/RefineInksTasks.h"

#include "Imported/HueCoreShared/InkSets.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/RefineInksRecorder.h"
#include "Models/ColorObjectFilters.h"
#include "Models/ProfileModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "WizardParts/InkRefinementModel.h"
#include "Widgets/ScopedConnection.h"

#include <boost/make_shared.hpp>

#include <QMessageBox>

#include <algorithm>
#include <iostream>

namespace RIPageSupport {

QString replaced(const char* key, const std::string& value)
{
    return translateReplacingToQString(key, {"%1", value}, std::string());
}

// A missing recorder is thrown as an error too, so that it takes the same way to the user as a
// failed write. Nothing derived from std::exception leaves this function, and callers need not
// check the recorder first.
void writeRecord(RIRun* run, const char* failureKey)
{
    try {
        if (!run->recorder())
            throw std::runtime_error("No task recorder");
        run->recorder()->writeRecordFile();
    } catch (const std::exception& e) {
        run->reportRecordFailure(e, failureKey);
    }
}

boost::shared_ptr<RefineInksRecord> recordOf(RIRun* run)
{
    return run->recorder() ? run->recorder()->record() : nullptr;
}

// Null when the run has no strategy yet or holds an object of another type.
StrategyModelPtr strategyOf(RIRun* run) { return boost::dynamic_pointer_cast<StrategyModel>(run->data()->strategy()); }

void showMappingNotes(QWidget* page, bool mapped, bool excluded)
{
    if (mapped)
        QMessageBox::information(
            page, translateToQString("MESSAGE"),
            translateToQString(
                "ONE OR MORE OF THE SELECTED INKS ARE MAPPED IN THE STRATEGY. THE DESTINATION INKS WILL BE REFINED."),
            QMessageBox::Ok);
    if (excluded)
        QMessageBox::information(
            page, translateToQString("MESSAGE"),
            translateToQString(
                "ONE OR MORE OF THE SELECTED INKS MATCH THE COLOR STRATEGY INPUT/OUTPUT INKS, THEY WERE EXCLUDED."),
            QMessageBox::Ok);
}

// Makes a new model for each selected ink at every call, so it belongs after the selection is
// settled.
void makeInkEntries(RIData& data)
{
    for (const auto& ink : data.selectedInks())
        data.setInkData(ink, boost::make_shared<InkRefinementModel>(&data, ink));
}

const char* const kNoInksLeft =
    "AFTER EXCLUDING THE COLOR STATEGY INPUT/OUTPUT INKS, THERE ARE NO INKS LEFT TO REFINE.";

} // namespace RIPageSupport

// Each measuring iteration has a page id of its own, but the record knows a single measure page:
// FirstMeasurePageId and FirstMeasurePageId + 2 both give MeasurePage, provided the range is wider
// than 2. The end of the range is exclusive. An id without a record page gives -1.
int RIRun::recordPageOf(int pageId)
{
    if (pageId >= FirstMeasurePageId && pageId < FirstMeasurePageId + MeasurePageIdRange)
        return RefineInksRecord::MeasurePage;
    switch (pageId) {
    case SelectProoferPageId: return RefineInksRecord::SelectProoferPage;
    case SelectStrategyPageId: return RefineInksRecord::SelectStrategyPage;
    case SelectInksPageId: return RefineInksRecord::SelectInksPage;
    case OutOfGamutPageId: return RefineInksRecord::OutOfGamutPage;
    case ChartSizePageId: return RefineInksRecord::ChartSizePage;
    case PrintPageId: return RefineInksRecord::PrintPage;
    case ResultPageId: return RefineInksRecord::ResultPage;
    case SummaryPageId: return RefineInksRecord::SummaryPage;
    default: return -1;
    }
}

QString iterationTitle(int iteration, const QString& title, const QString& secondLine)
{
    const QString prefix =
        translateReplacingToQString("ITERATION %1:", {"%1", std::to_string(iteration)}, std::string())
        + QLatin1Char(' ');
    QString result = prefix + title;
    // Repeats the prefix in transparent letters, so the second line starts exactly below the title
    // whatever the length of the translated prefix.
    if (!secondLine.isEmpty())
        result += QStringLiteral("<br><font color=\"transparent\">") + prefix + QStringLiteral("</font>") + secondLine;
    return result;
}

bool isStrategyUsableForRefineInks(const boost::shared_ptr<ColorObjectModel>& object)
{
    auto strategy = boost::dynamic_pointer_cast<StrategyModel>(object);
    return strategy && strategy->isStrategy() && strategy->strategyType() == 1 && !strategy->isWriteProtected();
}

bool isStrategyForProofer(const boost::shared_ptr<ColorObjectModel>& object,
                          const boost::shared_ptr<ProoferModel>& proofer)
{
    if (!isStrategyUsableForRefineInks(object) || !proofer)
        return false;
    // The test above has already proved the type with a dynamic cast, so a static cast is enough
    // here.
    auto strategy = boost::static_pointer_cast<StrategyModel>(object);
    const auto output = proofer->outputProfile();
    if (!output)
        return false;
    // The strategy's ink set number is standardized before the search because the list is made
    // from a standardized number; a raw number could miss its match.
    const auto contained = inkSetsContainedIn(output->standardizedInkSetNumber());
    const int inkSet = TIDB_StandardizeInkSetNumber(strategy->inkSetNumber());
    if (std::find(contained.begin(), contained.end(), inkSet) == contained.end())
        return false;
    const auto profile = strategy->effectiveProfile();
    return profile && profile->isSameObject(*output);
}
