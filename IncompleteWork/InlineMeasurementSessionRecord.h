// One inline measurement session with a press front end, kept so that a
// session that outlives the program is found again at the next start.
#pragma once

#include "IncompleteWork/IncompleteWorkRecord.h"

#include <iosfwd>
#include <string>

namespace Serialization {
class TypeToVersion;
}

class InlineMeasurementSessionRecord : public IncompleteWorkRecord
{
public:
    InlineMeasurementSessionRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);

    int type() const override;
    bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const override;
    std::string title() const override;
    bool isResumable() const override;
    // Tells a session that is still open that its record is going.
    void deleteAdditionalFiles() override;

    std::string sessionId;
    std::string digitalPressId;
    int cmsId = -1;
    bool userCancelled = false;
};

using InlineMeasurementSessionRecordPtr = boost::shared_ptr<InlineMeasurementSessionRecord>;

// A new session key, made from a fresh UUID.
std::string newInlineSessionKey();

void registerInlineMeasurementSessionRecordTypes(Serialization::TypeToVersion& registry);
// The whole document; std::runtime_error or Serialization::Exception.
void saveObject(std::ostream& out, const InlineMeasurementSessionRecordPtr& record, const std::string& rootName);
void loadObject(std::istream& in, InlineMeasurementSessionRecordPtr& record, const std::string& rootName);
void saveInlineMeasurementSessionRecord(const std::string& path, const InlineMeasurementSessionRecordPtr& record);
InlineMeasurementSessionRecordPtr loadInlineMeasurementSessionRecord(const std::string& path);
