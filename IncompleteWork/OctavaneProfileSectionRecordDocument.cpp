// "record.xml" of an extended-gamut section record: its members, the data
// sets, and each side-file loader's empty flag; older files' numeric
// tone and grey choice.
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "IncompleteWork/ValueEncodings.h"

#include <boost/make_shared.hpp>

#include <istream>
#include <ostream>
#include <stdexcept>

using namespace Serialization;

namespace {

// Root element name for the functions that take a path or a folder. The stream functions get
// theirs from the caller, so a document saved under another root name has to be loaded with that
// same name.
const char* const kRootName = "OctavaneProfileSectionRecord";
// Shared by the registration and by the fileVersion() lookup in readRecord(). Both must use the
// same text, or the lookup would ask for a type that was never registered.
const char* const kPointerName = "OctavaneProfileSectionRecordPtr";

// Builds a loader from the fields stored under the given name. No path is passed in, so the loader
// does not know its side file yet; bindLoaders() of the record has to follow before data can be
// read through it.
template <class Loader>
boost::shared_ptr<Loader> readLoader(const AbstractDictionary& element, const ReadContext& context,
                                     const std::string& name)
{
    return boost::make_shared<Loader>(readLazyLoaderFields(element, context, name));
}

// The measurement must have a loader, even for an empty data set, because the loader is
// dereferenced to ask for its empty flag.
void writeMeasurement(AbstractDictionary& item, const OctavaneMeasurementsRecord& measurement)
{
    // The name is also the last part of the side file path "original-measurements/<name>", so it
    // is checked before the first field is written.
    requireSafeFileName(measurement.name);
    // Only the empty flag goes into the document. The data set itself belongs in the side file.
    writeLazyLoaderFields(item, "Cgats", measurement.cgats->isEmpty());
    writeValue(item, "Name", measurement.name);
    writeValue(item, "OriginalFolderPath", measurement.originalFolderPath);
    writeValue(item, "CreationDate", measurement.creationDate);
    writeValue(item, "Used", measurement.used);
}

OctavaneMeasurementsRecord readMeasurement(const AbstractDictionary& item, const ReadContext& context)
{
    OctavaneMeasurementsRecord measurement;
    // The new loader cannot be bound here, since bind() needs the section record and this function
    // sees one list item only.
    measurement.cgats = readLoader<CgatsLoader>(item, context, "Cgats");
    measurement.name = readValue<std::string>(item, context, "Name");
    // The name is a file name in the record folder, and the folder may come
    // from an imported package.
    requireSafeFileName(measurement.name);
    measurement.originalFolderPath = readValue<std::string>(item, context, "OriginalFolderPath");
    measurement.creationDate = readValue<std::string>(item, context, "CreationDate");
    measurement.used = readValue<bool>(item, context, "Used");
    return measurement;
}

// Choices go out as words from the name tables, counts and indexes as plain numbers. The loaders
// for the averaged, smoothed and synchronized data and for the curves are dereferenced, so they
// must exist even when they hold nothing. A member added here needs its counterpart in
// readRecord(), under exactly the same element name.
void writeRecord(AbstractDictionary& object, const OctavaneProfileSectionRecord& record)
{
    writeRecordBase(object, {record.recordNumber(), record.creationDate(), record.type(), record.versionNumber()});
    writeEnum(object, "SectionID", sectionIdNames(), record.sectionId);
    writeEnum(object, "Page", sectionRecordPageNames(), record.page);
    // The list element is written even without measurements, because readRecord() asks for it
    // without testing whether it is there. The same holds for the ink list below.
    auto measurements = object.addChild("Measurements");
    for (const auto& measurement : record.measurements)
        writeMeasurement(*measurements->addChild("Item"), measurement);
    auto inks = object.addChild("InkSetInks");
    // Inks are stored by name and in list order, so the file does not depend on the numbers behind
    // the ink type.
    for (const auto ink : record.inkSetInks)
        writeValue(*inks, "Item", inkSetInkNames().nameOf(ink));
    // The pair becomes one element with two children. A record whose indexes were never set stores
    // -1 in both.
    auto indexes = object.addChild("InspectViewCgatsIndexes");
    writeValue(*indexes, "first", record.inspectViewCgatsIndexes.first);
    writeValue(*indexes, "second", record.inspectViewCgatsIndexes.second);
    writeEnum(object, "InspectViewType", profileMeasurementsViewTypeNames(), record.inspectViewType);
    writeEnum(object, "InspectDifferenceFunction", differenceFunctionNames(), record.inspectDifferenceFunction);
    writeEnum(object, "InspectHighlightValue", highLightValueNames(), record.inspectHighlightValue);
    writeValue(object, "InspectSelectedPatchIndex", record.inspectSelectedPatchIndex);
    writeLazyLoaderFields(object, "AveragedCgats", record.averagedCgats->isEmpty());
    writeValue(object, "SmoothData", record.smoothData);
    writeValue(object, "SmoothingFactor", record.smoothingFactor);
    writeValue(object, "AppliedSmoothingFactor", record.appliedSmoothingFactor);
    writeEnum(object, "SmoothViewType", profileMeasurementsViewTypeNames(), record.smoothViewType);
    writeEnum(object, "SmoothDifferenceFunction", differenceFunctionNames(), record.smoothDifferenceFunction);
    writeEnum(object, "SmoothHighlightValue", highLightValueNames(), record.smoothHighlightValue);
    writeEnum(object, "SmoothBeforeAfterChoice", beforeAfterChoiceNames(), record.smoothBeforeAfterChoice);
    writeValue(object, "SmoothSelectedPatchIndex", record.smoothSelectedPatchIndex);
    writeLazyLoaderFields(object, "SmoothedCgats", record.smoothedCgats->isEmpty());
    writeValue(object, "UseSynchronizedData", record.useSynchronizedData);
    writeEnum(object, "SynchronizeViewType", profileMeasurementsViewTypeNames(), record.synchronizeViewType);
    writeEnum(object, "SynchronizeDifferenceFunction", differenceFunctionNames(), record.synchronizeDifferenceFunction);
    writeEnum(object, "SynchronizeHighlightValue", highLightValueNames(), record.synchronizeHighlightValue);
    writeEnum(object, "SynchronizeBeforeAfterChoice", beforeAfterChoiceNames(), record.synchronizeBeforeAfterChoice);
    writeValue(object, "SynchronizeSelectedPatchIndex", record.synchronizeSelectedPatchIndex);
    writeLazyLoaderFields(object, "SynchronizedCgats", record.synchronizedCgats->isEmpty());
    // This element name begins with a small letter, unlike its neighbours. The reader looks for
    // exactly this spelling, so changing it here alone would make the saved choice read back as
    // the default.
    writeEnum(object, "grayBalanceOption", toneAndGraySettingNames(), record.grayBalanceOption);
    writeValue(object, "SynchronizedDate", record.synchronizedDate);
    writeValue(object, "SmoothedDate", record.smoothedDate);
    writeValue(object, "AveragedDate", record.averagedDate);
    writeLazyLoaderFields(object, "CompensationCurves", record.compensationCurves->isEmpty());
}

// Older files stored the choice as its number. A number without a name
// would make every later save of the record fail: it reads as Gray.
int readOldGrayBalanceOption(const std::string& text)
{
    const int value = fromText<int>(text);
    // Comparing with the listed values, and not with a lowest and a highest number, also catches a
    // number that falls in a gap between two known ones.
    for (const auto known : toneAndGraySettingNames().values()) {
        if (static_cast<int>(known) == value)
            return value;
    }
    return TandemaWrapper::Gray;
}

// Fills a new record from the elements by name. Elements guarded by hasChild() may be absent and
// then leave the member at its initial value; the others are expected in every document. The
// result has neither its folder set nor its loaders bound, so it is not ready for reading side
// files.
OctavaneProfileSectionRecordPtr readRecord(const AbstractDictionary& object, const ReadContext& context)
{
    // The base values come first because the record's constructor takes the number, the version
    // and the date.
    const RecordBaseValues base = readRecordBase(object, context);
    auto record =
        boost::make_shared<OctavaneProfileSectionRecord>(base.recordNumber, base.versionNumber, base.creationDate);
    record->sectionId = readEnumWord(object, "SectionID", sectionIdNames());
    record->page = readEnumWord(object, "Page", sectionRecordPageNames());
    const auto items = uniqueChild(object, "Measurements")->children("Item");
    // The version of the measurement type is looked at only when there is an item to read, so a
    // document with an empty list does not depend on it.
    if (!items.empty())
        checkVersion<OctavaneMeasurementsRecord>(context);
    for (const auto& item : items)
        record->measurements.push_back(readMeasurement(*item, context));
    // Inks are appended in document order, and a repeated ink stays repeated.
    for (const auto& item : uniqueChild(object, "InkSetInks")->children("Item"))
        record->inkSetInks.push_back(inkSetInkNames().valueOf(firstWord(item->value())));
    const auto indexes = uniqueChild(object, "InspectViewCgatsIndexes");
    record->inspectViewCgatsIndexes = {readValue<int>(*indexes, context, "first"),
                                       readValue<int>(*indexes, context, "second")};
    record->inspectViewType = readEnumWord(object, "InspectViewType", profileMeasurementsViewTypeNames());
    record->inspectDifferenceFunction = readEnumWord(object, "InspectDifferenceFunction", differenceFunctionNames());
    record->inspectHighlightValue = readEnumWord(object, "InspectHighlightValue", highLightValueNames());
    record->inspectSelectedPatchIndex = readValue<int>(object, context, "InspectSelectedPatchIndex");
    record->averagedCgats = readLoader<CgatsLoader>(object, context, "AveragedCgats");
    record->smoothData = readValue<bool>(object, context, "SmoothData");
    record->smoothingFactor = readValue<int>(object, context, "SmoothingFactor");
    record->appliedSmoothingFactor = readValue<double>(object, context, "AppliedSmoothingFactor");
    record->smoothViewType = readEnumWord(object, "SmoothViewType", profileMeasurementsViewTypeNames());
    record->smoothDifferenceFunction = readEnumWord(object, "SmoothDifferenceFunction", differenceFunctionNames());
    record->smoothHighlightValue = readEnumWord(object, "SmoothHighlightValue", highLightValueNames());
    record->smoothBeforeAfterChoice = readEnumWord(object, "SmoothBeforeAfterChoice", beforeAfterChoiceNames());
    record->smoothSelectedPatchIndex = readValue<int>(object, context, "SmoothSelectedPatchIndex");
    record->smoothedCgats = readLoader<CgatsLoader>(object, context, "SmoothedCgats");
    record->useSynchronizedData = readValue<bool>(object, context, "UseSynchronizedData");
    record->synchronizeViewType = readEnumWord(object, "SynchronizeViewType", profileMeasurementsViewTypeNames());
    record->synchronizeDifferenceFunction =
        readEnumWord(object, "SynchronizeDifferenceFunction", differenceFunctionNames());
    record->synchronizeHighlightValue = readEnumWord(object, "SynchronizeHighlightValue", highLightValueNames());
    record->synchronizeBeforeAfterChoice =
        readEnumWord(object, "SynchronizeBeforeAfterChoice", beforeAfterChoiceNames());
    record->synchronizeSelectedPatchIndex = readValue<int>(object, context, "SynchronizeSelectedPatchIndex");
    record->synchronizedCgats = readLoader<CgatsLoader>(object, context, "SynchronizedCgats");
    // Without this element the choice stays at Gray, the member's initial value.
    if (hasChild(object, "grayBalanceOption")) {
        // The version decides how the text is understood: a version 3 file holds a number and goes
        // through readOldGrayBalanceOption(), a version 4 file holds a word that is looked up in
        // the name table.
        if (fileVersion(context, kPointerName) < 4)
            record->grayBalanceOption = readOldGrayBalanceOption(uniqueChild(object, "grayBalanceOption")->value());
        else
            record->grayBalanceOption = readEnumWord(object, "grayBalanceOption", toneAndGraySettingNames());
    }
    // Each of the three dates is optional by itself. A missing one leaves an empty string, also
    // when the loader of the same step is not empty.
    if (hasChild(object, "SynchronizedDate"))
        record->synchronizedDate = readValue<std::string>(object, context, "SynchronizedDate");
    if (hasChild(object, "SmoothedDate"))
        record->smoothedDate = readValue<std::string>(object, context, "SmoothedDate");
    if (hasChild(object, "AveragedDate"))
        record->averagedDate = readValue<std::string>(object, context, "AveragedDate");
    record->compensationCurves = readLoader<CompensationCurvesLoader>(object, context, "CompensationCurves");
    return record;
}

// Builds the complete document as one string. The callers do this before they touch a stream or a
// file, so an exception from writeRecord(), such as for a refused measurement name, leaves the
// target as it was. The record must not be null.
std::string documentOf(const OctavaneProfileSectionRecordPtr& record, const std::string& rootName)
{
    return writeRecordDocument(rootName, &registerOctavaneProfileSectionRecordTypes,
                               [&](AbstractDictionary& object) { writeRecord(object, *record); });
}

// The callback hands the record out through the captured local variable, so the result stays null
// if the callback is not run.
OctavaneProfileSectionRecordPtr recordOf(const std::string& bytes, const std::string& rootName)
{
    OctavaneProfileSectionRecordPtr result;
    readRecordDocument(
        bytes, rootName, &registerOctavaneProfileSectionRecordTypes, typeid(OctavaneProfileSectionRecordPtr),
        [&](AbstractDictionary& object, const ReadContext& context) { result = readRecord(object, context); });
    return result;
}

} // namespace

// Passed to both the writing and the reading of a document, so the two work from the same set of
// types. A further type stored in the record has to be added here as well.
void registerOctavaneProfileSectionRecordTypes(TypeToVersion& registry)
{
    registry.add<OctavaneProfileSectionRecordPtr>(kPointerName, 5, 1, 1);
    registerRecordBase(registry);
    registry.add<OctavaneMeasurementsRecord>("OctavaneMeasurementsRecord", 1, 1, 1);
    registerLazyLoaderRecord(registry);
}

void saveObject(std::ostream& out, const OctavaneProfileSectionRecordPtr& record, const std::string& rootName)
{
    writeDocumentStream(out, documentOf(record, rootName));
}

void loadObject(std::istream& in, OctavaneProfileSectionRecordPtr& record, const std::string& rootName)
{
    // The caller's pointer is assigned only after the whole document has been read. If reading
    // throws, it still points to the former record.
    record = recordOf(readDocumentStream(in), rootName);
}

void saveOctavaneProfileSectionRecordFile(const std::string& path, const IncompleteWorkRecordPtr& record)
{
    // The cast gives null both for a null pointer and for a record of another class, so both end
    // in the same exception, before the file is written.
    auto section = boost::dynamic_pointer_cast<OctavaneProfileSectionRecord>(record);
    if (!section)
        throw std::runtime_error("Unrecognised OctavaneProfileSectionRecord type");
    writeDocumentFile(path, documentOf(section, kRootName));
}

// Reads the document alone. Setting the folder and binding the loaders is left to the loading by
// folder.
IncompleteWorkRecordPtr loadOctavaneProfileSectionRecordFile(const std::string& path)
{
    return recordOf(readDocumentFile(path), kRootName);
}

OctavaneProfileSectionRecordPtr loadOctavaneProfileSectionRecord(const std::string& folder)
{
    const std::function<OctavaneProfileSectionRecordPtr(const std::string&)> read = [](const std::string& path) {
        // The static cast is enough here: the function called creates its record as an
        // OctavaneProfileSectionRecord and only returns it as a pointer to the base class.
        return boost::static_pointer_cast<OctavaneProfileSectionRecord>(loadOctavaneProfileSectionRecordFile(path));
    };
    return loadRecord<OctavaneProfileSectionRecord>(folder, read);
}

void saveOctavaneProfileSectionRecord(const OctavaneProfileSectionRecordPtr& record, const std::string& folder)
{
    // This function writes the document only. The side files are the task of afterStore(), not of
    // this callback.
    const std::function<void(const OctavaneProfileSectionRecordPtr&, const std::string&)> write =
        [](const OctavaneProfileSectionRecordPtr& r, const std::string& path) {
            saveOctavaneProfileSectionRecordFile(path, r);
        };
    saveRecord<OctavaneProfileSectionRecord>(record, folder, write);
}
