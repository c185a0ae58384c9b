// An unfinished extended-gamut profile: the profile it belongs to, its ink
// set and inks, the desired curve of each ink (kept in side files), the
// press-curve set and workflow, whether it was named, and one section record
// per section in sub-folders of its own folder.
#pragma once

#include "IncompleteWork/IncompleteWorkRecord.h"
#include "IncompleteWork/LazyLoader.h"
#include "IncompleteWork/OctavaneProfileSectionRecord.h"
#include "Octavane/OctavaneTypes.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

class CurveModel;
class InkModel;
class ProfileModel;

using DesiredCurveLoader = LazyLoader<boost::shared_ptr<CurveModel>>;

class OctavaneProfileRecord;

class OctavaneDesiredCurveRecord
{
public:
    OctavaneDesiredCurveRecord();
    OctavaneDesiredCurveRecord(int type, const boost::shared_ptr<CurveModel>& curve, const std::string& name);
    // A new loader copied from the source's; a held curve is shared.
    OctavaneDesiredCurveRecord(const OctavaneDesiredCurveRecord& other);
    OctavaneDesiredCurveRecord& operator=(const OctavaneDesiredCurveRecord& other);

    // Side file "desired_curves/<ink>.dgc" of the record's folders.
    void bind(OctavaneProfileRecord& record, TCMS::InkSetInk ink);

    int type = DesiredCurveUnknown;
    std::string name;
    boost::shared_ptr<DesiredCurveLoader> curve;
};

class OctavaneProfileRecord : public IncompleteWorkRecord
{
public:
    OctavaneProfileRecord(int recordNumber, int versionNumber, const Keywords::DateTime& creationDate);

    int type() const override;
    bool usesObject(const boost::shared_ptr<ColorObjectModel>& object) const override;
    std::string title() const override;
    bool isResumable() const override;
    // Writes or copies the desired curves, then stores every section record
    // in its sub-folder of the folder being stored into.
    void afterStore() override;
    // Binds the desired curves and reads every listed section.
    void afterLoad() override;

    boost::shared_ptr<OctavaneProfileRecord> clone() const;
    void bindDesiredCurves();

    std::string octavaneId;
    bool named = false;
    int inkSet = -1;
    std::vector<boost::shared_ptr<InkModel>> inkSetInks;
    std::map<TCMS::InkSetInk, OctavaneDesiredCurveRecord> desiredCurves;
    std::vector<SectionID> sectionIds;
    std::string curveSet;
    int workflow = 3;
    std::map<SectionID, OctavaneProfileSectionRecordPtr> sections;

private:
    friend class OctavaneDesiredCurveRecord;
    boost::shared_ptr<CurveModel> readDesiredCurveFile(const std::string& relativePath) const;
    void writeDesiredCurveFile(const boost::shared_ptr<CurveModel>& curve, const std::string& relativePath) const;
};

using OctavaneProfileRecordPtr = boost::shared_ptr<OctavaneProfileRecord>;

// One desired-curve entry per non-empty desired curve, bound to its side file.
void addDesiredCurveRecords(OctavaneProfileRecord& record,
                            const std::map<TCMS::InkSetInk, boost::shared_ptr<OctavaneDesiredCurve>>& desiredCurves);

OctavaneProfileRecordPtr
newOctavaneProfileRecord(const boost::shared_ptr<ProfileModel>& profile,
                         const std::map<TCMS::InkSetInk, boost::shared_ptr<OctavaneDesiredCurve>>& desiredCurves);

void registerOctavaneProfileRecordTypes(Serialization::TypeToVersion& registry);
// The whole document; std::runtime_error or Serialization::Exception.
void saveObject(std::ostream& out, const OctavaneProfileRecordPtr& record, const std::string& rootName);
void loadObject(std::istream& in, OctavaneProfileRecordPtr& record, const std::string& rootName);
void saveOctavaneProfileRecord(const std::string& path, const OctavaneProfileRecordPtr& record);
OctavaneProfileRecordPtr loadOctavaneProfileRecord(const std::string& path);
// "record.xml" of the folder, then the desired curves and sections bound
// to and read from that folder.
OctavaneProfileRecordPtr loadOctavaneProfileRecordFolder(const std::string& folder);
