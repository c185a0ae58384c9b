// The inline-measurement-session record and its "record.xml".
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/ValueEncodings.h"

#include "AppServices/TextLookup.h"
#include "Models/InlineMeasurementSessionModel.h"

#include <boost/make_shared.hpp>

#include <istream>
#include <ostream>

using namespace Serialization;

InlineMeasurementSessionRecord::InlineMeasurementSessionRecord(int recordNumber, int versionNumber,
                                                               const Keywords::DateTime& creationDate)
    : IncompleteWorkRecord(recordNumber, versionNumber, creationDate, std::string())
{}

int InlineMeasurementSessionRecord::type() const { return IncompleteWorkRecord::InlineMeasurementSessionRecord; }

bool InlineMeasurementSessionRecord::usesObject(const boost::shared_ptr<ColorObjectModel>&) const { return false; }

std::string InlineMeasurementSessionRecord::title() const
{
    return localize("INLINE MEASUREMENT SESSION", std::string());
}

bool InlineMeasurementSessionRecord::isResumable() const { return versionNumber() == 0; }

void InlineMeasurementSessionRecord::deleteAdditionalFiles()
{
    if (const auto session = findInlineMeasurementSessionModel(sessionId)) {
        session->runResumeCallback();
        session->postChanged();
    }
}

std::string newInlineSessionKey() { return inlineSessionKeyOf(newUniqueId()); }

namespace {

const char* const kRootName = "InlineMeasurementSessionRecord";

std::string documentOf(const InlineMeasurementSessionRecordPtr& record, const std::string& rootName)
{
    return writeRecordDocument(rootName, &registerInlineMeasurementSessionRecordTypes, [&](AbstractDictionary& object) {
        writeRecordBase(object,
                        {record->recordNumber(), record->creationDate(), record->type(), record->versionNumber()});
        writeValue(object, "SessionId", record->sessionId);
        writeValue(object, "DigitalPressId", record->digitalPressId);
        writeValue(object, "CmsId", record->cmsId);
        writeValue(object, "UserCancelled", record->userCancelled);
    });
}

InlineMeasurementSessionRecordPtr recordOf(const std::string& bytes, const std::string& rootName)
{
    InlineMeasurementSessionRecordPtr record;
    readRecordDocument(bytes, rootName, &registerInlineMeasurementSessionRecordTypes,
                       typeid(InlineMeasurementSessionRecordPtr),
                       [&](AbstractDictionary& object, const ReadContext& context) {
                           const RecordBaseValues base = readRecordBase(object, context);
                           record = boost::make_shared<InlineMeasurementSessionRecord>(
                               base.recordNumber, base.versionNumber, base.creationDate);
                           record->sessionId = readValue<std::string>(object, context, "SessionId");
                           record->digitalPressId = readValue<std::string>(object, context, "DigitalPressId");
                           record->cmsId = readValue<int>(object, context, "CmsId");
                           if (hasChild(object, "UserCancelled"))
                               record->userCancelled = readValue<bool>(object, context, "UserCancelled");
                       });
    return record;
}

} // namespace

void registerInlineMeasurementSessionRecordTypes(TypeToVersion& registry)
{
    registry.add<InlineMeasurementSessionRecordPtr>("InlineMeasurementSessionRecordPtr", 2, 1, 1);
    registerRecordBase(registry);
}

void saveObject(std::ostream& out, const InlineMeasurementSessionRecordPtr& record, const std::string& rootName)
{
    writeDocumentStream(out, documentOf(record, rootName));
}

void loadObject(std::istream& in, InlineMeasurementSessionRecordPtr& record, const std::string& rootName)
{
    record = recordOf(readDocumentStream(in), rootName);
}

void saveInlineMeasurementSessionRecord(const std::string& path, const InlineMeasurementSessionRecordPtr& record)
{
    writeDocumentFile(path, documentOf(record, kRootName));
}

InlineMeasurementSessionRecordPtr loadInlineMeasurementSessionRecord(const std::string& path)
{
    return recordOf(readDocumentFile(path), kRootName);
}
