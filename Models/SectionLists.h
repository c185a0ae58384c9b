// Section lists: the lists of groups that selectors, warehouse tabs and
// choose-object dialogs show beside their object lists, built from the
// collections of the root model; and the group of recently used objects.
#pragma once

#include "Models/ColorObjectFilters.h"
#include "Models/ColorObjectGroupModel.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class DigitalPressModel;

// A list whose children are groups; each appended section's children are
// mirrored into it and follow the section's insertions and removals.
class ColorObjectGroupGroupModel : public ColorObjectGroupModel
{
public:
    explicit ColorObjectGroupGroupModel(const std::string& title);
    ~ColorObjectGroupGroupModel() override;

    void appendSection(const ColorObjectWithChildrenModelPtr& section);

private:
    struct Section
    {
        ColorObjectWithChildrenModelPtr section;
        std::uint32_t childCount = 0;
        boost::shared_ptr<boost::signals2::scoped_connection> insertedConnection;
        boost::shared_ptr<boost::signals2::scoped_connection> removedConnection;
    };

    // The entry of a section and the position of its first child, or null.
    Section* findSection(const ColorObjectWithChildrenModel* section, int& offset);
    void onSectionChildrenInserted(const ColorObjectWithChildrenModel* section, int first, int count);
    void onSectionChildrenRemoved(const ColorObjectWithChildrenModel* section, int first, int count);

    std::vector<Section> m_sections;
};
using ColorObjectGroupGroupModelPtr = boost::shared_ptr<ColorObjectGroupGroupModel>;

// The objects of a source that were used within the last 7 days, in the
// source's order; refilled on every registry change once it was shown.
class RecentlyUsedGroup : public ColorObjectFilteredGroupModel
{
public:
    explicit RecentlyUsedGroup(const ColorObjectWithChildrenModelPtr& source);
    ~RecentlyUsedGroup() override;

    void fillChildren(Progress* progress) override;

private:
    void onRecentlyUsedChanged();

    bool m_loaded = false;
    boost::signals2::scoped_connection m_registryConnection;
};

class ColorObjectGroupGroupBuilder : boost::noncopyable
{
public:
    explicit ColorObjectGroupGroupBuilder(const std::string& title);

    ColorObjectGroupGroupModelPtr model() const { return m_model; }

    // An empty allTitle stands for the translated "ALL".
    void addProfiles(const ColorObjectFilter& filter, const std::string& allTitle);
    void addColorStrategies(const ColorObjectFilter& filter, const std::string& allTitle);
    void addInks(const ColorObjectFilter& filter);
    void addInkBooks(const ColorObjectFilter& filter, const std::string& allTitle);
    void addDotGainCurves(const ColorObjectFilter& filter, const std::string& allTitle);
    // With a press: one group of its configurations; without: one group per
    // press of the digital-presses collection.
    void addDigitalPressConfigurations(const boost::shared_ptr<DigitalPressModel>& press,
                                       const ColorObjectFilter& filter, const std::string& allTitle);

    void setRecentlyUsedGroup(const ColorObjectWithChildrenModelPtr& group);
    void appendSectionFromSource(ColorObjectWithChildrenModelPtr source, const ColorObjectFilter& filter);
    void addSection(const ColorObjectModelPtr& group);

private:
    void addWithRecentlyUsed(const char* titleKey, ColorObjectWithChildrenModelPtr source,
                             const ColorObjectFilter& filter, const std::string& allTitle);

    ColorObjectWithChildrenModelPtr m_recentlyUsedGroup;
    ColorObjectGroupGroupModelPtr m_model;
};

// Group factories; an empty title leaves the group's own title.
ColorObjectWithChildrenModelPtr makeRecentlyUsedGroup(const ColorObjectWithChildrenModelPtr& source,
                                                      const std::string& title);
ColorObjectWithChildrenModelPtr makeAllGroup(const ColorObjectWithChildrenModelPtr& source, const std::string& title);
ColorObjectWithChildrenModelPtr makeFilteredGroup(const ColorObjectWithChildrenModelPtr& source,
                                                  const ColorObjectFilter& filter, const std::string& title);

// One-section lists, usable as providers of context contents.
ColorObjectGroupGroupModelPtr makeStrategiesSectionList(const ColorObjectFilter& filter, const std::string& allTitle);
ColorObjectGroupGroupModelPtr makeInksSectionList(const ColorObjectFilter& filter);
ColorObjectGroupGroupModelPtr makeInkBooksSectionList(const ColorObjectFilter& filter, const std::string& allTitle);
ColorObjectGroupGroupModelPtr makeCurvesSectionList(const ColorObjectFilter& filter, const std::string& allTitle);
