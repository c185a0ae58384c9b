// The refine-inks record, its spot colours, its "record.xml" and the
// loaders of its side files.
#include "IncompleteWork/RefineInksRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/ValueEncodings.h"

#include "AppServices/PathHelpers.h"
#include "AppServices/Progress.h"
#include "AppServices/TextLookup.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/TintRefinement.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/ColorLibraryContext.h"
#include "Models/DevicePreferencesModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>

#include <istream>
#include <iterator>
#include <ostream>
#include <stdexcept>

using namespace Serialization;

RefineInkRecord::RefineInkRecord(const std::string& inkBookName, const std::string& inkName,
                                 const std::array<double, 3>& spotLab, int flags)
    : InkBookName(inkBookName), InkName(inkName), SpotLabValues(spotLab), Flags(flags)
{}

// Makes an independent spot colour with the same values. The source is dereferenced at once and
// must not be null.
RefineInkRecord::RefineInkRecord(const boost::shared_ptr<RefineInkRecord>& source)
    : InkBookName(source->InkBookName), InkName(source->InkName), SpotLabValues(source->SpotLabValues),
      Flags(source->Flags)
{}

RefineInkRecord::~RefineInkRecord() = default;

// A spot colour reports the same type as the record that holds it. The name after the scope is the
// enumerator of IncompleteWorkRecord, not the class. Both writeRecord() and readRecord() refuse a
// spot colour of another type.
int RefineInkRecord::type() const { return IncompleteWorkRecord::RefineInksRecord; }

// The folder starts out empty. Until setFolder() is called, loadTintRefinement() refuses to work.
RefineInksRecord::RefineInksRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate)
    : IncompleteWorkRecord(recordNumber, versionNumber, creationDate, std::string())
{}

// The copy keeps the number, version, date and folder of the source, so it finds the same side
// files. Members are listed one by one: a new member that is not added here would silently have
// its initial value in the copy. The source must not be null.
RefineInksRecord::RefineInksRecord(const boost::shared_ptr<RefineInksRecord>& source)
    : IncompleteWorkRecord(source->recordNumber(), source->versionNumber(), source->creationDate(), source->folder()),
      StrategyName(source->StrategyName), OriginalStrategyName(source->OriginalStrategyName),
      StrategyInkSet(source->StrategyInkSet), ProfileName(source->ProfileName), ProoferName(source->ProoferName),
      StationId(source->StationId), CmsId(source->CmsId), DifferenceFunction(source->DifferenceFunction),
      ProoferPreferences(source->ProoferPreferences), PageId(source->PageId), SpectroName(source->SpectroName),
      NumPatchesPerInk(source->NumPatchesPerInk), FillPage(source->FillPage),
      OutOfGamutDeltaE(source->OutOfGamutDeltaE), OnTargetDeltaE(source->OnTargetDeltaE),
      TintRefinementFileNames(source->TintRefinementFileNames),
      IterationCgatsFileNames(source->IterationCgatsFileNames), IterationChartIds(source->IterationChartIds)
{
    // Each spot colour is made anew. Copying the pointers would let a change in one record show up
    // in the other.
    for (const auto& ink : source->Inks)
        Inks.push_back(boost::make_shared<RefineInkRecord>(ink));
}

int RefineInksRecord::type() const { return IncompleteWorkRecord::RefineInksRecord; }

// Tells whether this task refers to the given profile, strategy or ink, going by names alone. A
// null object and any other kind of object give false.
bool RefineInksRecord::usesObject(const boost::shared_ptr<ColorObjectModel>& object) const
{
    if (!object)
        return false;
    if (object->isProfile()) {
        const auto* profile = dynamic_cast<const ProfileModel*>(object.get());
        // A failed cast counts as no match, so the pointer is not used when it is null.
        return profile && strcmp_ci(profile->profileName().c_str(), ProfileName.c_str()) == 0;
    }
    if (object->isStrategy()) {
        const auto* strategy = dynamic_cast<const StrategyModel*>(object.get());
        // Strategy names are compared with ==, so letter case counts, unlike the strcmp_ci()
        // comparisons for profiles and inks. OriginalStrategyName plays no part in the answer.
        return strategy && strategy->strategyName() == StrategyName;
    }
    if (object->isInk()) {
        const auto* ink = dynamic_cast<const InkModel*>(object.get());
        if (!ink)
            return false;
        const std::string book = ink->bookName();
        const std::string name = ink->inkName();
        // Book and ink must both match. An ink of the same name from another book does not count
        // as used.
        for (const auto& recorded : Inks) {
            if (strcmp_ci(recorded->InkBookName.c_str(), book.c_str()) == 0
                && strcmp_ci(recorded->InkName.c_str(), name.c_str()) == 0)
                return true;
        }
    }
    return false;
}

std::string RefineInksRecord::title() const { return localize("UNFINISHED REFINE INKS TASK.", std::string()); }

bool RefineInksRecord::isResumable() const { return versionNumber() == 0; }

// Reads one refinement from its side file and hands the caller ownership of it. The checks run
// from index to folder to name, and each failure throws, so the result is not null.
boost::shared_ptr<TTintRefinement> RefineInksRecord::loadTintRefinement(int index, Progress* parent) const
{
    Progress progress(parent);
    // With three file names the indexes 0 to 2 pass, while -1 and 3 throw. The test for a negative
    // index comes first, so the conversion to an unsigned size only sees valid values.
    if (index < 0 || std::size_t(index) >= TintRefinementFileNames.size())
        throw std::runtime_error("Wrong index");
    if (folder().empty())
        throw std::runtime_error("Record folder path unknown");
    const std::string& name = TintRefinementFileNames[std::size_t(index)];
    // The list can be changed after loading, so the name is checked here again and not just when
    // the document is read.
    if (!name.empty())
        requireSafeFileName(name);
    const std::string path = appendPath(folder(), name);
    int status = 0;
    int detail = 0;
    TTintRefinement* refinement = TCMS_TintRefinementReadFromFile(colorLibrary(), path.c_str(), &status, &detail);
    if (!refinement) {
        // This status has a translated text of its own for the user. The other failures share one
        // untranslated message.
        if (status == -2)
            throw std::runtime_error(localize("THE FILE IS NOT SUPPORTED BY THIS VERSION OF THE SOFTWARE.", ""));
        throw std::runtime_error("Failed to load spot color refinement file");
    }
    progress.setValue(100);
    // The library created the object, so its own function is given as the deleter; a plain delete
    // would bypass it. It runs when the last shared pointer goes away.
    return boost::shared_ptr<TTintRefinement>(refinement, TCMS_TintRefinementKill);
}

std::vector<boost::shared_ptr<TCgats>> RefineInksRecord::loadIterationCgats(int iteration, Progress* parent) const
{
    return loadIterationCharts(folder(), IterationCgatsFileNames, iteration, parent);
}

namespace {

const char* const kRootName = "RefineInksRecord";

// Stores the condition as a word. A value without a word throws, because readResumeCondition()
// would refuse the finished file anyway. A new condition has to be added to both functions with
// the same spelling.
void writeResumeCondition(AbstractDictionary& element, int condition)
{
    if (condition == WaitUntilProcessed)
        writeValue(element, "ResumeCondition", std::string("WaitUntilProcessed"));
    else if (condition == WaitUntilPrinted)
        writeValue(element, "ResumeCondition", std::string("WaitUntilPrinted"));
    else
        throw std::runtime_error("Unrecognised ResumeDialogCondition");
}

int readResumeCondition(const AbstractDictionary& element)
{
    const std::string word = firstWord(uniqueChild(element, "ResumeCondition")->value());
    if (word == "WaitUntilProcessed")
        return WaitUntilProcessed;
    if (word == "WaitUntilPrinted")
        return WaitUntilPrinted;
    throw std::runtime_error("Unrecognised ResumeDialogCondition");
}

// Side-file names stay inside the record folder; "" marks a gap.
void checkFileNames(const RefineInksRecord& record)
{
    auto check = [](const std::vector<std::string>& names) {
        for (const auto& name : names) {
            if (!name.empty())
                requireSafeFileName(name);
        }
    };
    check(record.TintRefinementFileNames);
    // The iteration files are a list of lists, so the same check is run once for each inner list.
    for (const auto& names : record.IterationCgatsFileNames)
        check(names);
}

// Puts the record into the document in a fixed order and throws at the first value it cannot
// store. Nothing has reached a file by then, because documentOf() collects the text first.
void writeRecord(AbstractDictionary& object, const RefineInksRecord& record)
{
    writeRecordBase(object, {record.recordNumber(), record.creationDate(), record.type(), record.versionNumber()});
    if (record.type() != IncompleteWorkRecord::RefineInksRecord)
        throw std::runtime_error("Unrecognised RefineInksRecord type");
    // readRecord() runs the same check, so a name that would be refused on loading is already
    // refused on saving.
    checkFileNames(record);
    writeValue(object, "StrategyName", record.StrategyName);
    writeValue(object, "OriginalStrategyName", record.OriginalStrategyName);
    writeEnum(object, "StrategyInkSet", inkSetNames(), record.StrategyInkSet);
    // Goes together with the ink set above: readRecord() needs this numbering to interpret
    // StrategyInkSet.
    writeInkSetNumbering(object);
    writeValue(object, "ProfileName", record.ProfileName);
    writeValue(object, "ProoferName", record.ProoferName);
    writeValue(object, "StationId", record.StationId);
    writeValue(object, "FillPage", record.FillPage);
    writeValue(object, "CmsId", record.CmsId);
    writeValue(object, "DifferenceFunction", record.DifferenceFunction);
    // The preferences are optional, and the whole element is left out when there are none. The
    // reader then leaves its pointer unset.
    if (record.ProoferPreferences) {
        auto prefs = object.addChild("ProoferPreferences");
        writeValue(*prefs, "Underprint", record.ProoferPreferences->underprint());
        writeValue(*prefs, "Rotate", record.ProoferPreferences->rotation());
        writeResumeCondition(*prefs, record.ProoferPreferences->resumeCondition());
        writeValue(*prefs, "GeneratePreview", record.ProoferPreferences->generatePreview());
    }
    writeValue(object, "PageId", record.PageId);
    writeValue(object, "SpectroName", record.SpectroName);
    writeValue(object, "NumPatchesPerInk", record.NumPatchesPerInk);
    writeValue(object, "OutOfGamutDeltaE", record.OutOfGamutDeltaE);
    writeValue(object, "OnTargetDeltaE", record.OnTargetDeltaE);
    // Empty names are written too. loadTintRefinement() picks a file by its position, so dropping
    // a gap would shift all the files after it.
    writeTextList(object, "TintRefinementFileNames", record.TintRefinementFileNames);
    writeTextListList(object, "IterationCgatsFileNames", record.IterationCgatsFileNames);
    // A record of a run that made no chart yet reads as records always did.
    if (!record.IterationChartIds.empty())
        writeTextList(object, "IterationChartIds", record.IterationChartIds);
    // Written even without spot colours, since the reader asks for this element without testing
    // for it first.
    auto inks = object.addChild("Inks");
    for (const auto& ink : record.Inks) {
        if (ink->type() != IncompleteWorkRecord::RefineInksRecord)
            throw std::runtime_error("Unrecognised RefineInkRecord type");
        auto item = inks->addChild("Item");
        writeEnum(*item, "Type", incompleteWorkRecordTypeNames(), ink->type());
        writeValue(*item, "InkBookName", ink->InkBookName);
        writeValue(*item, "InkName", ink->InkName);
        // The second argument must be the same here and in the labFromText() call of readRecord(),
        // so that both sides use one text form.
        writeValue(*item, "SpotLabValues", labToText(ink->SpotLabValues, true));
        writeValue(*item, "Flags", ink->Flags);
    }
}

// Elements tested with hasChild() may be missing and leave the member at its initial value; the
// rest are expected in every document. The folder is not part of the document, so it is still
// empty in the returned record.
RefineInksRecordPtr readRecord(const AbstractDictionary& object, const ReadContext& context)
{
    const RecordBaseValues base = readRecordBase(object, context);
    if (base.type != IncompleteWorkRecord::RefineInksRecord)
        throw std::runtime_error("Unrecognised RefineInksRecord type");
    auto record = boost::make_shared<RefineInksRecord>(base.recordNumber, base.versionNumber, base.creationDate);
    record->StrategyName = readValue<std::string>(object, context, "StrategyName");
    if (hasChild(object, "OriginalStrategyName"))
        record->OriginalStrategyName = readValue<std::string>(object, context, "OriginalStrategyName");
    // The numbering is read from the same document first, because the ink set can only be
    // interpreted with it.
    record->StrategyInkSet = readInkSetExact(object, "StrategyInkSet", readInkSetNumbering(object, context));
    record->ProfileName = readValue<std::string>(object, context, "ProfileName");
    record->ProoferName = readValue<std::string>(object, context, "ProoferName");
    if (hasChild(object, "StationId"))
        record->StationId = readValue<int>(object, context, "StationId");
    if (hasChild(object, "FillPage"))
        record->FillPage = readValue<bool>(object, context, "FillPage");
    record->CmsId = readValue<int>(object, context, "CmsId");
    record->DifferenceFunction = readValue<int>(object, context, "DifferenceFunction");
    if (hasChild(object, "ProoferPreferences")) {
        // The version of the preferences matters only when the element is there, so a document
        // without preferences skips this check.
        checkVersion<ProoferPreferencesModel>(context);
        auto prefs = uniqueChild(object, "ProoferPreferences");
        const bool underprint = readValue<bool>(*prefs, context, "Underprint");
        const int rotation = readValue<int>(*prefs, context, "Rotate");
        const int resume = readResumeCondition(*prefs);
        const bool preview = readValue<bool>(*prefs, context, "GeneratePreview");
        // The constructor takes the preview flag before the resume condition, the reverse of their
        // order in the document. The last value is not stored in the document and is set to 0.0.
        record->ProoferPreferences =
            boost::make_shared<ProoferPreferencesModel>(underprint, rotation, preview, resume, 0.0);
    }
    record->PageId = readValue<int>(object, context, "PageId");
    record->SpectroName = readValue<std::string>(object, context, "SpectroName");
    record->NumPatchesPerInk = readValue<int>(object, context, "NumPatchesPerInk");
    record->OutOfGamutDeltaE = readValue<double>(object, context, "OutOfGamutDeltaE");
    record->OnTargetDeltaE = readValue<double>(object, context, "OnTargetDeltaE");
    record->TintRefinementFileNames = readTextList(object, "TintRefinementFileNames");
    record->IterationCgatsFileNames = readTextListList(object, "IterationCgatsFileNames");
    if (hasChild(object, "IterationChartIds"))
        record->IterationChartIds = readTextList(object, "IterationChartIds");
    // Runs once both name lists are complete and before the record is handed out, so a refused
    // name stops the whole load.
    checkFileNames(*record);
    const auto items = uniqueChild(object, "Inks")->children("Item");
    if (!items.empty())
        checkVersion<boost::shared_ptr<RefineInkRecord>>(context);
    for (const auto& item : items) {
        // Each item carries its own type word, and one wrong item rejects the whole record, not
        // just that spot colour.
        if (readEnumExact(*item, "Type", incompleteWorkRecordTypeNames()) != IncompleteWorkRecord::RefineInksRecord)
            throw std::runtime_error("Unrecognised RefineInkRecord type");
        auto ink = boost::make_shared<RefineInkRecord>();
        ink->InkBookName = readValue<std::string>(*item, context, "InkBookName");
        ink->InkName = readValue<std::string>(*item, context, "InkName");
        ink->SpotLabValues = labFromText(readValue<std::string>(*item, context, "SpotLabValues"), true);
        ink->Flags = readValue<int>(*item, context, "Flags");
        // Spot colours keep their document order, and repeated ones are not merged.
        record->Inks.push_back(ink);
    }
    return record;
}

// Returns the whole document as text before a stream or file is opened for it, so a failure in
// writeRecord() cannot leave a partly written target. The record must not be null.
std::string documentOf(const RefineInksRecordPtr& record, const std::string& rootName)
{
    return writeRecordDocument(rootName, &registerRefineInksRecordTypes,
                               [&](AbstractDictionary& object) { writeRecord(object, *record); });
}

// The callback passes the record out through the captured variable, which stays null if the
// callback is not run.
RefineInksRecordPtr recordOf(const std::string& bytes, const std::string& rootName)
{
    RefineInksRecordPtr result;
    readRecordDocument(
        bytes, rootName, &registerRefineInksRecordTypes, typeid(RefineInksRecordPtr),
        [&](AbstractDictionary& object, const ReadContext& context) { result = readRecord(object, context); });
    return result;
}

} // namespace

// Used for saving and for loading, so both sides work with the same types. The two types that
// readRecord() gives to checkVersion() are entered here as well.
void registerRefineInksRecordTypes(TypeToVersion& registry)
{
    registry.add<RefineInksRecordPtr>("RefineInksRecordPtr", 1, 1, 1);
    registerRecordBase(registry);
    registry.add<boost::shared_ptr<RefineInkRecord>>("RefineInkRecordPtr", 1, 1, 1);
    registry.add<ProoferPreferencesModel>("ProoferPreferencesModel", 1, 1, 1);
}

void saveObject(std::ostream& out, const RefineInksRecordPtr& record, const std::string& rootName)
{
    writeDocumentStream(out, documentOf(record, rootName));
}

void loadObject(std::istream& in, RefineInksRecordPtr& record, const std::string& rootName)
{
    // Assigned only after a complete read, so an exception leaves the caller's former record in
    // place.
    record = recordOf(readDocumentStream(in), rootName);
}

void saveRefineInksRecord(const std::string& path, const RefineInksRecordPtr& record)
{
    writeDocumentFile(path, documentOf(record, kRootName));
}

// The returned record has no folder, so its refinements cannot be loaded yet. Use the loading by
// folder when the side files are needed.
RefineInksRecordPtr loadRefineInksRecord(const std::string& path)
{
    return recordOf(readDocumentFile(path), kRootName);
}

RefineInksRecordPtr loadRefineInksRecordFolder(const std::string& folder)
{
    RefineInksRecordPtr record = loadRefineInksRecord(recordFilePath(folder));
    // The folder is known only from the argument. Without this step loadTintRefinement() would
    // throw for every valid index.
    record->setFolder(folder);
    return record;
}
