// The unfinished refine-inks task: strategy, profile and proofer refined,
// the spot colours with their Lab values, chart and tolerance settings, the
// print preferences, the page reached, and the side files of the run.
#pragma once

#include "IncompleteWork/IncompleteWorkRecord.h"

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

class Progress;
class ProoferPreferencesModel;
class TCgats;
struct TTintRefinement;

namespace Serialization {
class TypeToVersion;
}

enum ResumeDialogCondition {
    WaitUntilProcessed = 0,
    WaitUntilPrinted = 1
};

class RefineInkRecord : boost::noncopyable
{
public:
    RefineInkRecord() = default;
    RefineInkRecord(const std::string& inkBookName, const std::string& inkName, const std::array<double, 3>& spotLab,
                    int flags);
    explicit RefineInkRecord(const boost::shared_ptr<RefineInkRecord>& source);
    virtual ~RefineInkRecord();
    virtual int type() const;

    std::string InkBookName;
    std::string InkName;
    std::array<double, 3> SpotLabValues{0.0, 0.0, 0.0};
    int Flags = 0;
};

class RefineInksRecord : public IncompleteWorkRecord
{
public:
    // The page a run last stored, as "record.xml" keeps it under PageId.
    // These are the stored codes: files of earlier runs hold them, so they
    // never change. The wizard numbers its pages differently for Qt and maps
    // its page ids onto these in one place, RIWizard::recordPageOf.
    // clang-format off
    enum Page {
        SelectInksPage = 0,
        SelectProoferPage = 1,
        SelectStrategyPage = 2,
        OutOfGamutPage = 3,
        ChartSizePage = 4,
        PrintPage = 5,
        MeasurePage = 6,
        ResultPage = 7,
        SummaryPage = 8
    };
    // clang-format on

    RefineInksRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);
    // The working copy a resumed run changes; shares only the preferences.
    explicit RefineInksRecord(const boost::shared_ptr<RefineInksRecord>& source);

    int type() const override;
    bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const override;
    std::string title() const override;
    bool isResumable() const override;

    boost::shared_ptr<TTintRefinement> loadTintRefinement(int index, Progress* parent) const;
    std::vector<boost::shared_ptr<TCgats>> loadIterationCgats(int iteration, Progress* parent) const;

    std::string StrategyName;
    std::string OriginalStrategyName;
    int StrategyInkSet = -1;
    std::string ProfileName;
    std::string ProoferName;
    int StationId = -1;
    int CmsId = -1;
    std::vector<boost::shared_ptr<RefineInkRecord>> Inks;
    int DifferenceFunction = 0;
    boost::shared_ptr<ProoferPreferencesModel> ProoferPreferences;
    int PageId = -1;
    std::string SpectroName;
    int NumPatchesPerInk = 0;
    bool FillPage = true;
    double OutOfGamutDeltaE = 0.0;
    double OnTargetDeltaE = 0.0;
    std::vector<std::string> TintRefinementFileNames;
    std::vector<std::vector<std::string>> IterationCgatsFileNames;
    // The print world's identity of each iteration's chart ("" where none
    // was made): a resumed run measures the sheet printed from it.
    std::vector<std::string> IterationChartIds;
};

using RefineInksRecordPtr = boost::shared_ptr<RefineInksRecord>;

void registerRefineInksRecordTypes(Serialization::TypeToVersion& registry);
// The whole document; std::runtime_error or Serialization::Exception.
void saveObject(std::ostream& out, const RefineInksRecordPtr& record, const std::string& rootName);
void loadObject(std::istream& in, RefineInksRecordPtr& record, const std::string& rootName);
void saveRefineInksRecord(const std::string& path, const RefineInksRecordPtr& record);
RefineInksRecordPtr loadRefineInksRecord(const std::string& path);
RefineInksRecordPtr loadRefineInksRecordFolder(const std::string& folder);
