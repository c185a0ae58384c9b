// What the shared refinement pages need of the ink refinement engine: the
// engine object that takes the refinement items and reads their starting
// values, and the solid and tint parts that an item carries.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class InkRefinementModel;
struct InkInitialValues;

// One set of ink values with the flag the engine copies per ink.
struct RefineValueSet
{
    std::vector<double> values;
    bool flag = true;
};

// The solid-refinement state of a solid item: three value sets and a state.
// State 2 means value set 1 holds the starting values already.
class RefineSolidModel
{
public:
    RefineSolidModel(InkRefinementModel* item, std::int32_t extra);

    InkRefinementModel* item() const { return m_item; }
    std::int32_t extra() const { return m_extra; }
    // Sets 0 and 1 by their index; any other index is set 2.
    RefineValueSet& values(int index);
    const RefineValueSet& values(int index) const;
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }

private:
    InkRefinementModel* m_item;
    std::int32_t m_extra;
    RefineValueSet m_sets[3];
    int m_state = 0;
};

// The tint-refinement part of a tint item; it keeps its item.
class RefineTintsModel
{
public:
    explicit RefineTintsModel(InkRefinementModel* item);
    InkRefinementModel* item() const { return m_item; }

private:
    InkRefinementModel* m_item;
};

// The engine of one refinement run. It starts from the items' initial
// values, which it reads once when it is built.
class InksRefinement
{
public:
    explicit InksRefinement(std::vector<boost::shared_ptr<InkRefinementModel>> items);
    ~InksRefinement();

    const std::vector<boost::shared_ptr<InkRefinementModel>>& items() const { return m_items; }
    // One record per item, in item order.
    const std::vector<InkInitialValues>& initialValues() const { return m_initial; }

private:
    std::vector<boost::shared_ptr<InkRefinementModel>> m_items;
    std::vector<InkInitialValues> m_initial;
};
