// The refine-spot-colours records, their entries and the loaders of the
// automatic record's side files.
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/ColorLibraryContext.h"
#include "Models/PrintingPreferences.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/InlineMeasurementSessionModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

RefineSpotColorRecord::RefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                                             const std::array<double, 3>& spotLab,
                                             const std::vector<double>& initialValues)
    : InkBookName(inkBookName), InkName(inkName), SpotLabValues(spotLab), InitialValues(initialValues)
{}

RefineSpotColorRecord::~RefineSpotColorRecord() = default;

VisualRefineSpotColorRecord::VisualRefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                                                         const std::array<double, 3>& spotLab,
                                                         const std::vector<double>& initialValues,
                                                         const ::VariationChartSettings& settings,
                                                         const std::vector<double>& selectedValues,
                                                         int choosePreviewPageIndex, int selectPreviewPageIndex)
    : RefineSpotColorRecord(inkBookName, inkName, spotLab, initialValues), VariationChartSettings(settings),
      SelectedValues(selectedValues), ChoosePreviewPageIndex(choosePreviewPageIndex),
      SelectPreviewPageIndex(selectPreviewPageIndex)
{}

int VisualRefineSpotColorRecord::type() const { return IncompleteWorkRecord::VisualRefineSpotColorsRecord; }

AutomaticRefineSpotColorRecord::AutomaticRefineSpotColorRecord(const std::string& inkBookName,
                                                               const std::string& inkName,
                                                               const std::array<double, 3>& spotLab,
                                                               const std::vector<double>& initialValues, int flags)
    : RefineSpotColorRecord(inkBookName, inkName, spotLab, initialValues), Flags(flags)
{}

int AutomaticRefineSpotColorRecord::type() const { return IncompleteWorkRecord::AutomaticRefineSpotColorsRecord; }

ManualRefineSpotColorRecord::ManualRefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                                                         const std::array<double, 3>& spotLab,
                                                         const std::vector<double>& initialValues,
                                                         const std::vector<double>& currentValues)
    : RefineSpotColorRecord(inkBookName, inkName, spotLab, initialValues), CurrentValues(currentValues)
{}

int ManualRefineSpotColorRecord::type() const { return IncompleteWorkRecord::ManualRefineSpotColorsRecord; }

MeasureSampleRefineSpotColorRecord::MeasureSampleRefineSpotColorRecord(const std::string& inkBookName,
                                                                       const std::string& inkName,
                                                                       const std::array<double, 3>& spotLab,
                                                                       const std::vector<double>& initialValues,
                                                                       const std::vector<double>& adjustedValues,
                                                                       const std::vector<double>& measuredLabValues)
    : RefineSpotColorRecord(inkBookName, inkName, spotLab, initialValues), AdjustedValues(adjustedValues),
      MeasuredLabValues(measuredLabValues)
{}

int MeasureSampleRefineSpotColorRecord::type() const
{
    return IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord;
}

namespace {

template <class Entry>
std::vector<RefineSpotColorRecordPtr> entriesOf(const std::vector<boost::shared_ptr<Entry>>& entries)
{
    return {entries.begin(), entries.end()};
}

bool equalIgnoringCase(const std::string& a, const std::string& b) { return strcmp_ci(a.c_str(), b.c_str()) == 0; }

} // namespace

RefineSpotColorsRecord::RefineSpotColorsRecord(int recordNumber, int versionNumber,
                                               const Keywords::DateTime& creationDate)
    : IncompleteWorkRecord(recordNumber, versionNumber, creationDate, std::string())
{}

RefineSpotColorsRecord::RefineSpotColorsRecord(const std::string& strategyName, int strategyInkSet,
                                               const std::string& profileName, const std::string& digitalPressId,
                                               int cmsId, std::vector<RefineSpotColorRecordPtr> entries)
    : IncompleteWorkRecord(-1, 3, Keywords::DateTime::nowLocal(), std::string()), StrategyName(strategyName),
      StrategyInkSet(strategyInkSet), ProfileName(profileName), DigitalPressId(digitalPressId), CmsId(cmsId),
      SpotColors(std::move(entries))
{}

bool RefineSpotColorsRecord::usesObject(const boost::shared_ptr<ColorObjectModel>& object) const
{
    if (!object)
        return false;
    if (object->isProfile()) {
        const auto* profile = dynamic_cast<const ProfileModel*>(object.get());
        return profile && equalIgnoringCase(profile->profileName(), ProfileName);
    }
    if (object->isStrategy()) {
        const auto* strategy = dynamic_cast<const StrategyModel*>(object.get());
        return strategy && equalIgnoringCase(strategy->strategyName(), StrategyName);
    }
    if (object->isInk()) {
        const auto* ink = dynamic_cast<const InkModel*>(object.get());
        if (!ink)
            return false;
        const std::string book = ink->bookName();
        const std::string name = ink->inkName();
        for (const auto* entries : {&SpotColors, &OtherSpotColors}) {
            for (const auto& entry : *entries) {
                if (equalIgnoringCase(entry->InkBookName, book) && equalIgnoringCase(entry->InkName, name))
                    return true;
            }
        }
        return false;
    }
    if (object->isInkBook()) {
        const auto* book = dynamic_cast<const InkBookModel*>(object.get());
        if (!book)
            return false;
        const std::string name = book->bookName();
        for (const auto* entries : {&SpotColors, &OtherSpotColors}) {
            for (const auto& entry : *entries) {
                if (equalIgnoringCase(entry->InkBookName, name))
                    return true;
            }
        }
    }
    return false;
}

std::string RefineSpotColorsRecord::title() const { return localize("REFINE SPOT COLORS", std::string()); }

bool RefineSpotColorsRecord::isResumable() const { return versionNumber() == 3; }

VisualRefineSpotColorsRecord::VisualRefineSpotColorsRecord(int recordNumber, int versionNumber,
                                                           const Keywords::DateTime& creationDate)
    : RefineSpotColorsRecord(recordNumber, versionNumber, creationDate)
{}

VisualRefineSpotColorsRecord::VisualRefineSpotColorsRecord(
    const std::string& strategyName, int strategyInkSet, const std::string& profileName,
    const std::string& digitalPressId, int cmsId,
    const std::vector<boost::shared_ptr<VisualRefineSpotColorRecord>>& spotColors,
    const boost::shared_ptr<PrintingPreferences>& printPreferences, int pageId, int currentSpotColorIndex,
    int combinedPreviewPageIndex)
    : RefineSpotColorsRecord(strategyName, strategyInkSet, profileName, digitalPressId, cmsId, entriesOf(spotColors)),
      CombinedPreviewPageIndex(combinedPreviewPageIndex)
{
    PrintPreferences = printPreferences;
    PageId = pageId;
    CurrentSpotColorIndex = currentSpotColorIndex;
}

int VisualRefineSpotColorsRecord::type() const { return IncompleteWorkRecord::VisualRefineSpotColorsRecord; }

AutomaticRefineSpotColorsRecord::AutomaticRefineSpotColorsRecord(int recordNumber, int versionNumber,
                                                                 const Keywords::DateTime& creationDate)
    : RefineSpotColorsRecord(recordNumber, versionNumber, creationDate)
{}

AutomaticRefineSpotColorsRecord::AutomaticRefineSpotColorsRecord(
    const std::string& strategyName, int strategyInkSet, const std::string& profileName,
    const std::string& digitalPressId, int cmsId,
    const std::vector<boost::shared_ptr<AutomaticRefineSpotColorRecord>>& spotColors, int differenceFunction,
    const boost::shared_ptr<PrintingPreferences>& printPreferences, int pageId, const std::string& spectroName,
    int numPatchesPerInk, double outOfGamutDeltaE, double onTargetDeltaE, int measurementCondition,
    bool useInlineSpectro, bool useDummyMeasurementsForInline, const std::string& inlineSessionId)
    : RefineSpotColorsRecord(strategyName, strategyInkSet, profileName, digitalPressId, cmsId, entriesOf(spotColors)),
      SpectroName(spectroName), NumPatchesPerInk(numPatchesPerInk), OutOfGamutDeltaE(outOfGamutDeltaE),
      OnTargetDeltaE(onTargetDeltaE), MeasurementCondtion(measurementCondition), UseInlineSpectro(useInlineSpectro),
      UseDummyMeasurementsForInline(useDummyMeasurementsForInline), InlineSessionId(inlineSessionId)
{
    DifferenceFunction = differenceFunction;
    PrintPreferences = printPreferences;
    PageId = pageId;
}

int AutomaticRefineSpotColorsRecord::type() const { return IncompleteWorkRecord::AutomaticRefineSpotColorsRecord; }

void AutomaticRefineSpotColorsRecord::deleteAdditionalFiles()
{
    if (UseInlineSpectro && !InlineSessionId.empty()) {
        if (IncompleteWorkModel* model = incompleteWorkModel())
            model->storeInlineMeasurementSessionRecord(InlineSessionId, {});
    }
}

namespace {

boost::shared_ptr<TSpotColorRefinement> readRefinement(const std::string& folder, const std::string& name)
{
    // A name from the record file never leads out of the record folder.
    if (!isSafeFileName(name))
        throw std::runtime_error("Failed to load spot color refinement file");
    int status = 0;
    int detail = 0;
    TSpotColorRefinement* refinement =
        TCMS_SpotColorRefinementReadFromFile(colorLibrary(), appendPath(folder, name).c_str(), &status, &detail);
    if (!refinement) {
        if (status == -2)
            throw std::runtime_error(localize("THE FILE IS NOT SUPPORTED BY THIS VERSION OF THE SOFTWARE.", ""));
        throw std::runtime_error("Failed to load spot color refinement file");
    }
    return boost::shared_ptr<TSpotColorRefinement>(refinement, TCMS_SpotColorRefinementKill);
}

} // namespace

boost::shared_ptr<TSpotColorRefinement> AutomaticRefineSpotColorsRecord::loadSpotColorRefinement(int index,
                                                                                                 Progress* parent) const
{
    Progress progress(parent);
    if (index < 0 || std::size_t(index) >= SpotColorRefinementFileNames.size())
        throw std::runtime_error("Wrong index");
    if (folder().empty())
        throw std::runtime_error("Record folder path unknown");
    auto refinement = readRefinement(folder(), SpotColorRefinementFileNames[std::size_t(index)]);
    progress.setValue(100);
    return refinement;
}

std::vector<boost::shared_ptr<TSpotColorRefinement>>
AutomaticRefineSpotColorsRecord::loadSpotColorRefinements(int count, Progress* parent) const
{
    Progress progress(parent);
    if (folder().empty())
        throw std::runtime_error("Record folder path unknown");
    std::vector<boost::shared_ptr<TSpotColorRefinement>> result;
    const std::size_t n = SpotColorRefinementFileNames.size();
    for (std::size_t i = 0; int(i) < count && i < n; ++i) {
        progress.setValue(100.0 * double(i) / double(n));
        result.push_back(readRefinement(folder(), SpotColorRefinementFileNames[i]));
    }
    progress.setValue(100);
    return result;
}

std::vector<boost::shared_ptr<TCgats>> AutomaticRefineSpotColorsRecord::loadIterationCgats(int iteration,
                                                                                           Progress* parent) const
{
    return loadIterationCharts(folder(), IterationCgatsFileNames, iteration, parent);
}

boost::shared_ptr<InlineMeasurementSessionModel> AutomaticRefineSpotColorsRecord::openInlineSession() const
{
    if (!UseInlineSpectro || InlineSessionId.empty())
        return {};
    return findInlineMeasurementSessionModel(InlineSessionId);
}

bool AutomaticRefineSpotColorsRecord::isInlineSessionWaiting() const
{
    const auto session = openInlineSession();
    return session && session->state() == InlineMeasurementSessionModel::Waiting;
}

ManualRefineSpotColorsRecord::ManualRefineSpotColorsRecord(int recordNumber, int versionNumber,
                                                           const Keywords::DateTime& creationDate)
    : RefineSpotColorsRecord(recordNumber, versionNumber, creationDate)
{}

ManualRefineSpotColorsRecord::ManualRefineSpotColorsRecord(
    const std::string& strategyName, int strategyInkSet, const std::string& profileName,
    const std::string& digitalPressId, int cmsId,
    const std::vector<boost::shared_ptr<ManualRefineSpotColorRecord>>& spotColors, int differenceFunction)
    : RefineSpotColorsRecord(strategyName, strategyInkSet, profileName, digitalPressId, cmsId, entriesOf(spotColors))
{
    DifferenceFunction = differenceFunction;
}

int ManualRefineSpotColorsRecord::type() const { return IncompleteWorkRecord::ManualRefineSpotColorsRecord; }

MeasureSampleRefineSpotColorsRecord::MeasureSampleRefineSpotColorsRecord(int recordNumber, int versionNumber,
                                                                         const Keywords::DateTime& creationDate)
    : RefineSpotColorsRecord(recordNumber, versionNumber, creationDate)
{}

MeasureSampleRefineSpotColorsRecord::MeasureSampleRefineSpotColorsRecord(
    const std::string& strategyName, int strategyInkSet, const std::string& profileName,
    const std::string& digitalPressId, int cmsId,
    const std::vector<boost::shared_ptr<MeasureSampleRefineSpotColorRecord>>& spotColors, int differenceFunction,
    int pageId, int currentSpotColorIndex)
    : RefineSpotColorsRecord(strategyName, strategyInkSet, profileName, digitalPressId, cmsId, entriesOf(spotColors))
{
    DifferenceFunction = differenceFunction;
    PageId = pageId;
    CurrentSpotColorIndex = currentSpotColorIndex;
}

int MeasureSampleRefineSpotColorsRecord::type() const
{
    return IncompleteWorkRecord::MeasureSampleRefineSpotColorsRecord;
}
