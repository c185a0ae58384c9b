// The comparable snapshot of a profile's sections.
#include "Octavane/OvnProfileState.h"

#include "Octavane/OvWizardData.h"

#include <map>

// Copies the kind, state, unfinished-work flag and data sets of the sections into plain values, so
// that a later snapshot can be compared with an earlier one after the work data has changed. Null
// work data gives an empty snapshot.
OvnProfileState::OvnProfileState(const boost::shared_ptr<OvWizardData>& workData)
{
    if (!workData)
        return;
    for (const OvnSectionPtr& section : workData->sections()) {
        Section entry;
        entry.kind = section->kind;
        entry.state = section->state;
        entry.noUnfinishedRecord = !section->unfinishedRecord();
        for (const OvnDatasetPtr& dataSet : workData->dataSets(section))
            entry.dataSets.push_back(DataSet{dataSet->name, dataSet->used});
        m_sections.push_back(entry);
    }
}

bool OvnProfileState::equals(const OvnProfileState& other, bool usedOnly) const
{
    if (m_sections.size() != other.m_sections.size())
        return false;
    // Keyed by name, so the order of the data sets does not matter; of two with the same name the
    // later one counts.
    auto byName = [usedOnly](const Section& section) {
        std::map<std::string, DataSet> map;
        for (const DataSet& dataSet : section.dataSets)
            if (!usedOnly || dataSet.used)
                map[dataSet.name] = dataSet;
        return map;
    };
    for (size_t i = 0; i < m_sections.size(); ++i) {
        const Section& a = m_sections[i];
        const Section& b = other.m_sections[i];
        // The counts include unused data sets even with usedOnly, so adding an unused one still
        // makes the snapshots differ.
        if (a.kind != b.kind || a.state != b.state || a.noUnfinishedRecord != b.noUnfinishedRecord
            || a.dataSets.size() != b.dataSets.size())
            return false;
        if (byName(a) != byName(b))
            return false;
    }
    return true;
}
