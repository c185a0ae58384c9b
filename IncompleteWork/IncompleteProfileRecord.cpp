// The profile-measurement record and its "record.xml".
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/ValueEncodings.h"

#include "AppServices/TextLookup.h"
#include "Models/PrintingPreferences.h"
#include "Models/InlineMeasurementSessionModel.h"

#include <boost/make_shared.hpp>

#include <istream>
#include <ostream>

using namespace Serialization;

// Holds an unfinished profile measurement and converts it to and from its stored document. Saving
// goes through documentOf, which lets writeRecord fill the dictionary; loading goes through
// recordOf, which lets readRecord build a new record from it. The two sides must agree on keys,
// root name and registered types. Fields that were added later are read only when present, so a
// document without them leaves the defaults of the class. This constructor serves the reader: it
// takes the base values and leaves the other fields for readRecord to fill.
IncompleteProfileRecord::IncompleteProfileRecord(int recordNumber, int versionNumber,
                                                 const Keywords::DateTime& creationDate)
    : IncompleteWorkRecord(recordNumber, versionNumber, creationDate, std::string())
{}

// Makes a record for a new task. Its number is -1 until IncompleteWorkModel::replaceRecord gives
// it a folder. The inline measuring fields, the white ink choice and the press preferences are not
// parameters, so they keep their defaults until the caller sets them.
IncompleteProfileRecord::IncompleteProfileRecord(const std::string& profileName, const std::string& spectroName,
                                                 int strategyInkSet, unsigned numMeasurementFiles,
                                                 const std::string& digitalPressId, int cmsId, int pageId,
                                                 const std::string& chartName, bool chartSize,
                                                 const std::set<std::string>& keywords, const std::string& description,
                                                 bool createStrategy, const Strategies& strategies,
                                                 int measurementCondition)
    : IncompleteWorkRecord(-1, 0, Keywords::DateTime::nowLocal(), std::string()), profileName(profileName),
      spectroName(spectroName), strategyInkSet(strategyInkSet), numMeasurementFiles(numMeasurementFiles),
      digitalPressId(digitalPressId), cmsId(cmsId), pageId(pageId), chartName(chartName), chartSize(chartSize),
      profileKeywords(keywords), profileDescription(description), createStrategy(createStrategy),
      strategies(strategies), measurementCondition(measurementCondition)
{
    // The base starts with version 0; isResumable() accepts 1 only, so without this line a new
    // record could not be resumed.
    setVersionNumber(1);
}

// The qualifier is needed: inside this class the bare name means the class itself, not the
// enumerator.
int IncompleteProfileRecord::type() const { return IncompleteWorkRecord::IncompleteProfileRecord; }

// The record names its press by id and holds no colour object, so it never makes
// IncompleteWorkModel::isObjectUsed() true.
bool IncompleteProfileRecord::usesObject(const boost::shared_ptr<ColorObjectModel>&) const { return false; }

std::string IncompleteProfileRecord::title() const { return localize("MEASURE PROFILE", std::string()); }

// Compares for equality, so a record read with version 0 or 2 is not resumable.
bool IncompleteProfileRecord::isResumable() const { return versionNumber() == 1; }

void IncompleteProfileRecord::deleteAdditionalFiles()
{
    // Storing an empty record for the session removes the session's own record, unless the session
    // is blocked. This happens inside the model's removeRecord, so the model's record list can
    // change during the call.
    if (usingInlineSpectro && !inlineSessionId.empty()) {
        if (IncompleteWorkModel* model = incompleteWorkModel())
            model->storeInlineMeasurementSessionRecord(inlineSessionId, {});
    }
}

boost::shared_ptr<InlineMeasurementSessionModel> IncompleteProfileRecord::openInlineSession() const
{
    // The switch and the id are both needed; an id left over while inline measuring is off opens
    // nothing.
    if (!usingInlineSpectro || inlineSessionId.empty())
        return {};
    return findInlineMeasurementSessionModel(inlineSessionId);
}

bool IncompleteProfileRecord::isInlineSessionWaiting() const
{
    // The session may be empty, so it is tested before its state is asked for; no session counts
    // as not waiting.
    const auto session = openInlineSession();
    return session && session->state() == InlineMeasurementSessionModel::Waiting;
}

namespace {

const char* const kRootName = "IncompleteProfileRecord";

// Writes the fields under the keys readRecord looks for. The keys are part of the stored format,
// so changing one here makes existing documents unreadable or silently drops an optional field.
void writeRecord(AbstractDictionary& object, const IncompleteProfileRecord& record)
{
    writeRecordBase(object, {record.recordNumber(), record.creationDate(), record.type(), record.versionNumber()});
    writeValue(object, "ProfileName", record.profileName);
    writeValue(object, "SpectroName", record.spectroName);
    writeEnum(object, "StrategyInkSet", inkSetNames(), record.strategyInkSet);
    // Stored beside the ink set names because readRecord hands the numbering to readInkSetExact
    // for the main ink set and for those of the strategies.
    writeInkSetNumbering(object);
    writeValue(object, "NumMeasurementFiles", record.numMeasurementFiles);
    writeValue(object, "DigitalPressId", record.digitalPressId);
    writeValue(object, "CmsId", record.cmsId);
    writeValue(object, "PageID", record.pageId);
    writeValue(object, "ChartName", record.chartName);
    writeValue(object, "ChartSize", record.chartSize);
    // The set makes the list sorted and free of duplicates, so equal keywords are written in the
    // same order whatever order they were entered in.
    writeTextList(object, "ProfileKeywords", {record.profileKeywords.begin(), record.profileKeywords.end()});
    writeValue(object, "ProfileDescription", record.profileDescription);
    writeValue(object, "CreateStrategy", record.createStrategy);
    // Added even when there are no strategies: readRecord fetches this child without asking for it
    // first once the keywords are present.
    auto strategies = object.addChild("Strategies");
    for (const auto& [name, inkSet] : record.strategies) {
        auto item = strategies->addChild("Item");
        writeValue(*item, "first", name);
        writeEnum(*item, "second", inkSetNames(), inkSet);
    }
    writeValue(object, "UsingInlineSpectro", record.usingInlineSpectro);
    writeValue(object, "InlineSessionId", record.inlineSessionId);
    writeValue(object, "MeasurementCondition", record.measurementCondition);
    // The child exists only when there are preferences, and its absence is how readRecord knows to
    // leave the pointer empty. The key must keep exactly this spelling, which the reader repeats.
    if (record.digitalPressPreferences)
        writeDigitalPressPreferences(*object.addChild("DigitalPressPreferenes"), *record.digitalPressPreferences);
    writeValue(object, "UseDummyInlineMeasurements", record.useDummyInlineMeasurements);
    writeValue(object, "AddWhiteInkToStrategy", record.addWhiteInkToStrategy);
}

IncompleteProfileRecordPtr readRecord(const AbstractDictionary& object, const ReadContext& context)
{
    const RecordBaseValues base = readRecordBase(object, context);
    auto record = boost::make_shared<IncompleteProfileRecord>(base.recordNumber, base.versionNumber, base.creationDate);
    record->profileName = readValue<std::string>(object, context, "ProfileName");
    record->spectroName = readValue<std::string>(object, context, "SpectroName");
    // Read before any ink set, since the names are interpreted with it.
    const int numbering = readInkSetNumbering(object, context);
    record->strategyInkSet = readInkSetExact(object, "StrategyInkSet", numbering);
    record->numMeasurementFiles = readValue<unsigned>(object, context, "NumMeasurementFiles");
    record->digitalPressId = readValue<std::string>(object, context, "DigitalPressId");
    record->cmsId = readValue<int>(object, context, "CmsId");
    record->pageId = readValue<int>(object, context, "PageID");
    record->chartName = readValue<std::string>(object, context, "ChartName");
    record->chartSize = readValue<bool>(object, context, "ChartSize");
    // The four later fields came together: without the keywords none is read.
    if (hasChild(object, "ProfileKeywords")) {
        for (const auto& keyword : readTextList(object, "ProfileKeywords"))
            record->profileKeywords.insert(keyword);
        record->profileDescription = readValue<std::string>(object, context, "ProfileDescription");
        record->createStrategy = readValue<bool>(object, context, "CreateStrategy");
        for (const auto& item : uniqueChild(object, "Strategies")->children("Item")) {
            const std::string name = readValue<std::string>(*item, context, "first");
            record->strategies.emplace_back(name, readInkSetExact(*item, "second", numbering));
        }
    }
    // From here on each field is tested by itself. A missing one keeps its default, for example an
    // empty session id or a measurement condition of -1.
    if (hasChild(object, "UsingInlineSpectro"))
        record->usingInlineSpectro = readValue<bool>(object, context, "UsingInlineSpectro");
    if (hasChild(object, "InlineSessionId"))
        record->inlineSessionId = readValue<std::string>(object, context, "InlineSessionId");
    if (hasChild(object, "MeasurementCondition"))
        record->measurementCondition = readValue<int>(object, context, "MeasurementCondition");
    if (hasChild(object, "DigitalPressPreferenes")) {
        // The version of the preferences is checked only when the document holds some, and before
        // their content is read.
        checkVersion<PrintingPreferences>(context);
        record->digitalPressPreferences =
            readDigitalPressPreferences(*uniqueChild(object, "DigitalPressPreferenes"), context);
    }
    if (hasChild(object, "UseDummyInlineMeasurements"))
        record->useDummyInlineMeasurements = readValue<bool>(object, context, "UseDummyInlineMeasurements");
    if (hasChild(object, "AddWhiteInkToStrategy"))
        record->addWhiteInkToStrategy = readValue<bool>(object, context, "AddWhiteInkToStrategy");
    return record;
}

// The record is dereferenced while the document is built, so it must not be null.
std::string documentOf(const IncompleteProfileRecordPtr& record, const std::string& rootName)
{
    return writeRecordDocument(rootName, &registerIncompleteProfileRecordTypes,
                               [&](AbstractDictionary& object) { writeRecord(object, *record); });
}

// The callback puts the record into the local result. If it were never called, the result would
// stay empty, which IncompleteWorkModel reports as "No record read".
IncompleteProfileRecordPtr recordOf(const std::string& bytes, const std::string& rootName)
{
    IncompleteProfileRecordPtr result;
    readRecordDocument(
        bytes, rootName, &registerIncompleteProfileRecordTypes, typeid(IncompleteProfileRecordPtr),
        [&](AbstractDictionary& object, const ReadContext& context) { result = readRecord(object, context); });
    return result;
}

} // namespace

// Handed to both the writer and the reader of the document, so the two work with the same types.
// The types inside the record, its base and the press preferences, have to be registered along
// with it.
void registerIncompleteProfileRecordTypes(TypeToVersion& registry)
{
    registry.add<IncompleteProfileRecordPtr>("IncompleteProfileRecordPtr", 7, 1, 1);
    registerRecordBase(registry);
    registerDigitalPressPreferencesModel(registry);
}

void saveObject(std::ostream& out, const IncompleteProfileRecordPtr& record, const std::string& rootName)
{
    // The document is complete before the stream is passed on, so an error while building it
    // leaves the stream untouched.
    writeDocumentStream(out, documentOf(record, rootName));
}

void loadObject(std::istream& in, IncompleteProfileRecordPtr& record, const std::string& rootName)
{
    // The caller's pointer is assigned only after a successful read; when reading throws, it keeps
    // the record it had.
    record = recordOf(readDocumentStream(in), rootName);
}

void saveIncompleteProfileRecord(const std::string& path, const IncompleteProfileRecordPtr& record)
{
    writeDocumentFile(path, documentOf(record, kRootName));
}

IncompleteProfileRecordPtr loadIncompleteProfileRecord(const std::string& path)
{
    // Uses the same root name as saveIncompleteProfileRecord. A document saved through saveObject
    // under another root name has to be read with loadObject and that name.
    return recordOf(readDocumentFile(path), kRootName);
}
