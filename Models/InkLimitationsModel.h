// The collection of the ink-limitation sets of the colour settings, and the
// group of those of an ink set.
#pragma once

#include "Models/ColorObjectGroupModel.h"
#include "Models/InkLimitationModel.h"

#include <memory>
#include <vector>

class InkLimitationsModel : public ColorObjectGroupModel
{
public:
    InkLimitationsModel();
    ~InkLimitationsModel() override;

    int numInkLimitations();
    InkLimitationModelPtr inkLimitation(int index);
    // Compared without regard to case; null when none.
    InkLimitationModelPtr findInkLimitation(const std::string& name);
    // After a set was stored or removed: its model, or null (its child
    // dropped).
    InkLimitationModelPtr refreshInkLimitation(const std::string& name);

    void fillChildren(Progress* progress) override;
    void synchronizeKeywordDatabase() override;

protected:
    std::string doIconPath() const override;

private:
    class Installed;
    std::unique_ptr<Installed> m_installed;
};

// The ink limitations of the root's collection whose ink set is one of
// the accepted (standardized) sets.
class InkLimitationsWithInkSetGroup : public ColorObjectFilteredGroupModel
{
public:
    InkLimitationsWithInkSetGroup(int inkSet, bool includeContaining);
    ~InkLimitationsWithInkSetGroup() override;
    bool accepts(const ColorObjectModelPtr& model) const override;
    const std::vector<int>& inkSets() const { return m_inkSets; }

private:
    std::vector<int> m_inkSets;
};

boost::shared_ptr<InkLimitationsWithInkSetGroup> makeInkLimitationsWithInkSetGroup(int inkSet, bool includeContaining);
