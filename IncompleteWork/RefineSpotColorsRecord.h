// The unfinished refine-spot-colours task of a press calibration, one record
// class per method (visual, automatic, manual, measured sample), each with
// its own spot-colour entries; the automatic record also names its side
// files (refinements and iteration charts).
#pragma once

#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/RefineSpotColorsPage.h"
#include "Models/VariationChartSettings.h"

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

class PrintingPreferences;
class InlineMeasurementSessionModel;
class Progress;
class TCgats;
struct TSpotColorRefinement;

namespace Serialization {
class TypeToVersion;
}

class RefineSpotColorRecord : boost::noncopyable
{
public:
    RefineSpotColorRecord() = default;
    RefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                          const std::array<double, 3>& spotLab, const std::vector<double>& initialValues);
    virtual int type() const = 0;
    virtual ~RefineSpotColorRecord();

    std::string InkBookName;
    std::string InkName;
    std::array<double, 3> SpotLabValues{0.0, 0.0, 0.0};
    std::vector<double> InitialValues;
};

using RefineSpotColorRecordPtr = boost::shared_ptr<RefineSpotColorRecord>;

class VisualRefineSpotColorRecord : public RefineSpotColorRecord
{
public:
    VisualRefineSpotColorRecord() = default;
    VisualRefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                                const std::array<double, 3>& spotLab, const std::vector<double>& initialValues,
                                const ::VariationChartSettings& settings, const std::vector<double>& selectedValues,
                                int choosePreviewPageIndex, int selectPreviewPageIndex);
    int type() const override;

    ::VariationChartSettings VariationChartSettings;
    std::vector<double> SelectedValues;
    int ChoosePreviewPageIndex = -1;
    int SelectPreviewPageIndex = -1;
};

class AutomaticRefineSpotColorRecord : public RefineSpotColorRecord
{
public:
    AutomaticRefineSpotColorRecord() = default;
    AutomaticRefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                                   const std::array<double, 3>& spotLab, const std::vector<double>& initialValues,
                                   int flags);
    int type() const override;

    // A document without "Flags" leaves 0.
    int Flags = 0;
};

class ManualRefineSpotColorRecord : public RefineSpotColorRecord
{
public:
    ManualRefineSpotColorRecord() = default;
    ManualRefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                                const std::array<double, 3>& spotLab, const std::vector<double>& initialValues,
                                const std::vector<double>& currentValues);
    int type() const override;

    std::vector<double> CurrentValues;
};

class MeasureSampleRefineSpotColorRecord : public RefineSpotColorRecord
{
public:
    MeasureSampleRefineSpotColorRecord() = default;
    MeasureSampleRefineSpotColorRecord(const std::string& inkBookName, const std::string& inkName,
                                       const std::array<double, 3>& spotLab, const std::vector<double>& initialValues,
                                       const std::vector<double>& adjustedValues,
                                       const std::vector<double>& measuredLabValues);
    int type() const override;

    std::vector<double> AdjustedValues;
    // Empty, or L*, a*, b* of the measured sample.
    std::vector<double> MeasuredLabValues;
};

class RefineSpotColorsRecord : public IncompleteWorkRecord
{
public:
    // The wizard's pages, by the ids a version-0 record resumes at.
    using Page = RefineSpotColorsPage;
    using enum RefineSpotColorsPage;

    RefineSpotColorsRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);

    bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const override;
    std::string title() const override;
    bool isResumable() const override;

    std::string StrategyName;
    int StrategyInkSet = -1;
    std::string ProfileName;
    std::string DigitalPressId;
    int CmsId = -1;
    std::vector<RefineSpotColorRecordPtr> SpotColors;
    int DifferenceFunction = 0;
    boost::shared_ptr<PrintingPreferences> PrintPreferences;
    int PageId = -1;
    int CurrentSpotColorIndex = -1;
    // The 0-based refining cycle the task was quit in; a record that names
    // none was quit in the first.
    int Cycle = 0;
    // The run's other spot colours, outside the quit cycle, with the values
    // they stood at (an earlier cycle's result), entries of the method's
    // class as in SpotColors.
    std::vector<RefineSpotColorRecordPtr> OtherSpotColors;

protected:
    // The wizard's form: record number -1, version 3, created now.
    RefineSpotColorsRecord(const std::string& strategyName, int strategyInkSet, const std::string& profileName,
                           const std::string& digitalPressId, int cmsId, std::vector<RefineSpotColorRecordPtr> entries);
};

using RefineSpotColorsRecordPtr = boost::shared_ptr<RefineSpotColorsRecord>;

class VisualRefineSpotColorsRecord : public RefineSpotColorsRecord
{
public:
    VisualRefineSpotColorsRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);
    VisualRefineSpotColorsRecord(const std::string& strategyName, int strategyInkSet, const std::string& profileName,
                                 const std::string& digitalPressId, int cmsId,
                                 const std::vector<boost::shared_ptr<VisualRefineSpotColorRecord>>& spotColors,
                                 const boost::shared_ptr<PrintingPreferences>& printPreferences, int pageId,
                                 int currentSpotColorIndex, int combinedPreviewPageIndex);
    int type() const override;

    int CombinedPreviewPageIndex = -1;
    // Whether the cycle's variations chart went to the press; a record
    // written before this was kept reads as printed.
    bool VariationsPrinted = true;
};

class AutomaticRefineSpotColorsRecord : public RefineSpotColorsRecord
{
public:
    AutomaticRefineSpotColorsRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);
    AutomaticRefineSpotColorsRecord(const std::string& strategyName, int strategyInkSet, const std::string& profileName,
                                    const std::string& digitalPressId, int cmsId,
                                    const std::vector<boost::shared_ptr<AutomaticRefineSpotColorRecord>>& spotColors,
                                    int differenceFunction,
                                    const boost::shared_ptr<PrintingPreferences>& printPreferences, int pageId,
                                    const std::string& spectroName, int numPatchesPerInk, double outOfGamutDeltaE,
                                    double onTargetDeltaE, int measurementCondition, bool useInlineSpectro,
                                    bool useDummyMeasurementsForInline, const std::string& inlineSessionId);
    int type() const override;
    // Drops the stored record of the task's inline session, unless that
    // session is still open.
    void deleteAdditionalFiles() override;

    boost::shared_ptr<TSpotColorRefinement> loadSpotColorRefinement(int index, Progress* parent) const;
    std::vector<boost::shared_ptr<TSpotColorRefinement>> loadSpotColorRefinements(int count, Progress* parent) const;
    std::vector<boost::shared_ptr<TCgats>> loadIterationCgats(int iteration, Progress* parent) const;
    boost::shared_ptr<InlineMeasurementSessionModel> openInlineSession() const;
    bool isInlineSessionWaiting() const;

    std::string SpectroName;
    int NumPatchesPerInk = 0;
    double OutOfGamutDeltaE = 0.0;
    double OnTargetDeltaE = 0.0;
    std::vector<std::string> SpotColorRefinementFileNames;
    std::vector<std::vector<std::string>> IterationCgatsFileNames;
    // The print world's identity of each iteration's chart ("" where none
    // was made): a resumed task measures the sheet printed from it.
    std::vector<std::string> IterationChartIds;
    int MeasurementCondtion = -1;
    bool UseInlineSpectro = false;
    bool UseDummyMeasurementsForInline = false;
    std::string InlineSessionId;
};

class ManualRefineSpotColorsRecord : public RefineSpotColorsRecord
{
public:
    ManualRefineSpotColorsRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);
    ManualRefineSpotColorsRecord(const std::string& strategyName, int strategyInkSet, const std::string& profileName,
                                 const std::string& digitalPressId, int cmsId,
                                 const std::vector<boost::shared_ptr<ManualRefineSpotColorRecord>>& spotColors,
                                 int differenceFunction);
    int type() const override;
};

class MeasureSampleRefineSpotColorsRecord : public RefineSpotColorsRecord
{
public:
    MeasureSampleRefineSpotColorsRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);
    MeasureSampleRefineSpotColorsRecord(
        const std::string& strategyName, int strategyInkSet, const std::string& profileName,
        const std::string& digitalPressId, int cmsId,
        const std::vector<boost::shared_ptr<MeasureSampleRefineSpotColorRecord>>& spotColors, int differenceFunction,
        int pageId, int currentSpotColorIndex);
    int type() const override;
};

using AutomaticRefineSpotColorsRecordPtr = boost::shared_ptr<AutomaticRefineSpotColorsRecord>;

void registerRefineSpotColorsRecordTypes(Serialization::TypeToVersion& registry);
// The whole document; std::runtime_error or Serialization::Exception.
void saveObject(std::ostream& out, const RefineSpotColorsRecordPtr& record, const std::string& rootName);
void loadObject(std::istream& in, RefineSpotColorsRecordPtr& record, const std::string& rootName);
void saveRefineSpotColorsRecord(const std::string& path, const RefineSpotColorsRecordPtr& record);
// A new record of the class its "Type" names, with no folder yet.
RefineSpotColorsRecordPtr loadRefineSpotColorsRecord(const std::string& path);
