// The unfinished profile measurement of a press calibration: the profile to
// make, the instrument, the chart and page reached, keywords, description and
// strategies for the new profile, and the inline measuring choices. The
// measured chart pages lie beside "record.xml" as chart<i>.cgats.
#pragma once

#include "IncompleteWork/IncompleteWorkRecord.h"

#include <set>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class PrintingPreferences;
class InlineMeasurementSessionModel;

namespace Serialization {
class TypeToVersion;
}

class IncompleteProfileRecord : public IncompleteWorkRecord
{
public:
    // Name and ink set of each strategy to make with the profile.
    using Strategies = std::vector<std::pair<std::string, int>>;

    IncompleteProfileRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);
    IncompleteProfileRecord(const std::string& profileName, const std::string& spectroName, int strategyInkSet,
                            unsigned numMeasurementFiles, const std::string& digitalPressId, int cmsId, int pageId,
                            const std::string& chartName, bool chartSize, const std::set<std::string>& keywords,
                            const std::string& description, bool createStrategy, const Strategies& strategies,
                            int measurementCondition);

    int type() const override;
    bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const override;
    std::string title() const override;
    bool isResumable() const override;
    void deleteAdditionalFiles() override;

    boost::shared_ptr<InlineMeasurementSessionModel> openInlineSession() const;
    bool isInlineSessionWaiting() const;

    std::string profileName;
    std::string spectroName;
    int strategyInkSet = -1;
    unsigned numMeasurementFiles = 0;
    std::string digitalPressId;
    int cmsId = -1;
    int pageId = -1;
    std::string chartName;
    bool chartSize = false;
    std::set<std::string> profileKeywords;
    std::string profileDescription;
    bool createStrategy = false;
    Strategies strategies;
    bool addWhiteInkToStrategy = false;
    bool usingInlineSpectro = false;
    bool useDummyInlineMeasurements = false;
    std::string inlineSessionId;
    int measurementCondition = -1;
    boost::shared_ptr<PrintingPreferences> digitalPressPreferences;
};

using IncompleteProfileRecordPtr = boost::shared_ptr<IncompleteProfileRecord>;

void registerIncompleteProfileRecordTypes(Serialization::TypeToVersion& registry);
// The whole document; std::runtime_error or Serialization::Exception.
void saveObject(std::ostream& out, const IncompleteProfileRecordPtr& record, const std::string& rootName);
void loadObject(std::istream& in, IncompleteProfileRecordPtr& record, const std::string& rootName);
void saveIncompleteProfileRecord(const std::string& path, const IncompleteProfileRecordPtr& record);
IncompleteProfileRecordPtr loadIncompleteProfileRecord(const std::string& path);
