// A value snapshot of what the profile editor must know to tell whether
// the sections of an extended-gamut profile changed: which sections exist,
// their states, whether one has unfinished work, and their data sets with
// their used flags. It holds no pointers into the work data.
#pragma once

#include "Octavane/OctavaneTypes.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class OvWizardData;

class OvnProfileState
{
public:
    struct DataSet
    {
        std::string name;
        bool used = false;
        bool operator==(const DataSet& other) const { return name == other.name && used == other.used; }
    };
    struct Section
    {
        SectionID kind = NrSectionIDs;
        int state = 0;
        bool noUnfinishedRecord = true;
        std::vector<DataSet> dataSets;
    };

    explicit OvnProfileState(const boost::shared_ptr<OvWizardData>& workData);

    // Sections pairwise equal in kind, state, unfinished work and data-set
    // count; their data sets equal by name whatever their order (with
    // usedOnly, only the used ones).
    bool equals(const OvnProfileState& other, bool usedOnly) const;
    bool operator==(const OvnProfileState& other) const { return equals(other, false); }
    bool operator!=(const OvnProfileState& other) const { return !equals(other, false); }

    const std::vector<Section>& sections() const { return m_sections; }

private:
    std::vector<Section> m_sections;
};
