// "record.xml" of an extended-gamut profile record: identifier, naming, ink
// set and inks, desired curves (type, loader flag, name), sections, curve
// set and workflow. Curves and sections live beside it.
#include "IncompleteWork/OctavaneProfileRecord.h"
#include "IncompleteWork/ValueEncodings.h"

#include "Models/InkModel.h"

#include <boost/make_shared.hpp>

#include <istream>
#include <ostream>
#include <stdexcept>

using namespace Serialization;

namespace {

// Turns the record's own values into an XML document and back, leaving curve data and section
// contents out. Saving builds the full text through documentOf() before any stream or file is
// written; loading goes through recordOf(), which checks type versions against the same
// registration function that saving uses. A record fresh from the document has unbound curve
// loaders and an empty section map. Only the folder loader goes on to complete it, so callers who
// need curves or sections should use that one.
const char* const kRootName = "OctavaneProfileRecord";

void registerOctavaneDesiredCurveRecordType(TypeToVersion& registry)
{
    registry.add<OctavaneDesiredCurveRecord>("OctavaneDesiredCurveRecord", 3, 1, 1);
    registerLazyLoaderRecord(registry);
}

// Of the loader, only the empty flag goes into the document; the curve itself is stored as a side
// file by afterStore().
void writeDesiredCurve(AbstractDictionary& element, const OctavaneDesiredCurveRecord& desired)
{
    writeEnum(element, "OctavaneDesiredCurveType", octavaneDesiredCurveTypeNames(), desired.type);
    writeLazyLoaderFields(element, "DesiredCurve", desired.curve->isEmpty());
    writeValue(element, "OctavaneDesiredCurveName", desired.name);
}

// The loader made here knows whether it is empty but not where its file is. bindDesiredCurves()
// has to run before a curve is requested. The name is optional and stays an empty string if the
// element is absent.
OctavaneDesiredCurveRecord readDesiredCurve(const AbstractDictionary& element, const ReadContext& context)
{
    OctavaneDesiredCurveRecord desired;
    desired.type = readEnumWord(element, "OctavaneDesiredCurveType", octavaneDesiredCurveTypeNames());
    desired.curve = boost::make_shared<DesiredCurveLoader>(readLazyLoaderFields(element, context, "DesiredCurve"));
    if (hasChild(element, "OctavaneDesiredCurveName"))
        desired.name = readValue<std::string>(element, context, "OctavaneDesiredCurveName");
    return desired;
}

void writeRecord(AbstractDictionary& object, const OctavaneProfileRecord& record)
{
    writeRecordBase(object, {record.recordNumber(), record.creationDate(), record.type(), record.versionNumber()});
    writeValue(object, "ID", record.octavaneId);
    writeValue(object, "Named", record.named);
    writeEnum(object, "InkSet", inkSetNames(), record.inkSet);
    // The numbering is stored along with the ink set because readRecord() needs it to interpret
    // the ink set word.
    writeInkSetNumbering(object);
    auto inks = object.addChild("InkSetInks");
    for (const auto& ink : record.inkSetInks) {
        // A null ink cannot be written as a reference, so the whole save fails here. As the
        // document is still being built in memory, a file saved earlier is not touched.
        if (!ink)
            throw std::runtime_error("Unrecognised InkModel");
        writeInkModelReference(*inks->addChild("Item"), *ink);
    }
    auto curves = object.addChild("DesiredCurves");
    // Each map entry becomes an item with the ink as "first" and the desired curve as "second",
    // the names readRecord() looks for.
    for (const auto& [ink, desired] : record.desiredCurves) {
        auto item = curves->addChild("Item");
        writeEnum(*item, "first", inkSetInkNames(), ink);
        writeDesiredCurve(*item->addChild("second"), desired);
    }
    auto sections = object.addChild("SectionIds");
    for (const SectionID id : record.sectionIds)
        writeEnum(*sections, "Item", sectionIdNames(), id);
    writeValue(object, "CurveSet", record.curveSet);
    writeValue(object, "Workflow", record.workflow);
}

// "Named" came later: a record without it was named already.
bool readNamed(const AbstractDictionary& object, const ReadContext& context)
{
    try {
        return readValue<bool>(object, context, "Named");
    } catch (const std::exception&) {
        // The catch covers every read error, so a value that cannot be read as a bool counts as
        // named just like an absent one.
        return true;
    }
}

OctavaneProfileRecordPtr readRecord(const AbstractDictionary& object, const ReadContext& context)
{
    const RecordBaseValues base = readRecordBase(object, context);
    // Number, version and date are constructor arguments, so the base values have to be read
    // before the record can exist.
    auto record = boost::make_shared<OctavaneProfileRecord>(base.recordNumber, base.versionNumber, base.creationDate);
    if (hasChild(object, "ID"))
        record->octavaneId = readValue<std::string>(object, context, "ID");
    record->named = readNamed(object, context);
    record->inkSet = readInkSetWord(object, "InkSet", readInkSetNumbering(object, context));
    // The version of the ink type is checked only if the list has at least one item; an empty list
    // passes without it.
    const auto inks = uniqueChild(object, "InkSetInks")->children("Item");
    if (!inks.empty())
        checkVersion<boost::shared_ptr<InkModel>>(context);
    for (const auto& item : inks)
        record->inkSetInks.push_back(readInkModelReference(*item, context));
    for (const auto& item : uniqueChild(object, "DesiredCurves")->children("Item")) {
        const auto ink = static_cast<TCMS::InkSetInk>(readEnumWord(*item, "first", inkSetInkNames()));
        checkVersion<OctavaneDesiredCurveRecord>(context);
        OctavaneDesiredCurveRecord desired = readDesiredCurve(*uniqueChild(*item, "second"), context);
        // emplace() keeps the first entry when an ink occurs twice in the document; later ones are
        // dropped without an error.
        record->desiredCurves.emplace(ink, desired);
    }
    // This fills only the list of ids. The section records themselves are read by afterLoad(),
    // which takes the sub-folder names from this list.
    for (const auto& item : uniqueChild(object, "SectionIds")->children("Item"))
        record->sectionIds.push_back(sectionIdNames().valueOf(firstWord(item->value())));
    record->curveSet = readValue<std::string>(object, context, "CurveSet");
    record->workflow = readValue<int>(object, context, "Workflow");
    return record;
}

std::string documentOf(const OctavaneProfileRecordPtr& record, const std::string& rootName)
{
    return writeRecordDocument(rootName, &registerOctavaneProfileRecordTypes,
                               [&](AbstractDictionary& object) { writeRecord(object, *record); });
}

// The record is handed out through the captured variable, which stays null unless the callback
// runs. Errors while reading leave as exceptions, so no half-read record is returned.
OctavaneProfileRecordPtr recordOf(const std::string& bytes, const std::string& rootName)
{
    OctavaneProfileRecordPtr result;
    readRecordDocument(
        bytes, rootName, &registerOctavaneProfileRecordTypes, typeid(OctavaneProfileRecordPtr),
        [&](AbstractDictionary& object, const ReadContext& context) { result = readRecord(object, context); });
    return result;
}

} // namespace

// Writing and reading both pass this function, so a type added to the document has to be
// registered here once for both directions.
void registerOctavaneProfileRecordTypes(TypeToVersion& registry)
{
    registry.add<OctavaneProfileRecordPtr>("OctavaneProfileRecordPtr", 2, 1, 1);
    registerRecordBase(registry);
    registerInkModelPtr(registry);
    registerOctavaneDesiredCurveRecordType(registry);
}

void saveObject(std::ostream& out, const OctavaneProfileRecordPtr& record, const std::string& rootName)
{
    writeDocumentStream(out, documentOf(record, rootName));
}

void loadObject(std::istream& in, OctavaneProfileRecordPtr& record, const std::string& rootName)
{
    // The assignment happens only after a successful read; if reading throws, the caller's record
    // stays as it was.
    record = recordOf(readDocumentStream(in), rootName);
}

void saveOctavaneProfileRecord(const std::string& path, const OctavaneProfileRecordPtr& record)
{
    writeDocumentFile(path, documentOf(record, kRootName));
}

OctavaneProfileRecordPtr loadOctavaneProfileRecord(const std::string& path)
{
    return recordOf(readDocumentFile(path), kRootName);
}

OctavaneProfileRecordPtr loadOctavaneProfileRecordFolder(const std::string& folder)
{
    // The function is wrapped in a std::function of exactly this type before it is passed to the
    // loadRecord() template.
    const std::function<OctavaneProfileRecordPtr(const std::string&)> read = &loadOctavaneProfileRecord;
    return loadRecord<OctavaneProfileRecord>(folder, read);
}
