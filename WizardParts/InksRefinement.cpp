// The solid and tint parts of the refinement items and the engine's start:
// reading every item's initial values.
#include "WizardParts/InksRefinement.h"

#include "WizardParts/InkRefinementModel.h"

RefineSolidModel::RefineSolidModel(InkRefinementModel* item, std::int32_t extra) : m_item(item), m_extra(extra) {}

RefineValueSet& RefineSolidModel::values(int index) { return m_sets[index == 0 || index == 1 ? index : 2]; }

const RefineValueSet& RefineSolidModel::values(int index) const { return m_sets[index == 0 || index == 1 ? index : 2]; }

RefineTintsModel::RefineTintsModel(InkRefinementModel* item) : m_item(item) {}

InksRefinement::InksRefinement(std::vector<boost::shared_ptr<InkRefinementModel>> items) : m_items(std::move(items))
{
    m_initial.reserve(m_items.size());
    for (const auto& item : m_items)
        m_initial.push_back(item ? item->initialValues() : InkInitialValues());
}

InksRefinement::~InksRefinement() = default;
