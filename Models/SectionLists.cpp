// Section lists, their builder and the recently-used group.
#include "AppServices/TextLookup.h"
#include "Models/SectionLists.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurvesModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkBooksModel.h"
#include "Models/ModelTexts.h"
#include "Models/ProfilesModel.h"
#include "Models/RecentlyUsedRegistry.h"
#include "Models/StrategyModel.h"

#include <boost/make_shared.hpp>

#include <stdexcept>

// Joins the children of several sources into one list and puts together the ready-made lists that
// offer a recently used group and an "all" group over the same source. Appending a section copies
// its current children to the end of the list, and the section's insert and remove signals then
// carry later changes over. The child count kept for each section turns a section's own index into
// an offset, so it must change in step with the list. The builder wraps and filters the sources,
// and the free functions at the end each run one builder and hand out its model.
ColorObjectGroupGroupModel::ColorObjectGroupGroupModel(const std::string& title) : ColorObjectGroupModel(title) {}

ColorObjectGroupGroupModel::~ColorObjectGroupGroupModel() = default;

void ColorObjectGroupGroupModel::appendSection(const ColorObjectWithChildrenModelPtr& section)
{
    // The count is taken before the signals are connected, so children that a fill brings in
    // during this call are copied once below and not reported a second time.
    const int n = section->numChildren();
    const ColorObjectWithChildrenModel* id = section.get();
    Section entry;
    entry.section = section;
    entry.childCount = static_cast<std::uint32_t>(n);
    // The slot captures the bare section pointer, because a shared one stored in the section's own
    // signal would keep the section alive through itself. A scoped connection can't be copied, so
    // it sits behind a shared pointer to let the entry be copied into m_sections.
    entry.insertedConnection = boost::make_shared<boost::signals2::scoped_connection>(section->childrenInserted.connect(
        [this, id](int first, int count) { onSectionChildrenInserted(id, first, count); }));
    entry.removedConnection = boost::make_shared<boost::signals2::scoped_connection>(section->childrenRemoved.connect(
        [this, id](int first, int count) { onSectionChildrenRemoved(id, first, count); }));
    m_sections.push_back(entry);
    ColorObjectModelList children;
    for (int i = 0; i < n; ++i)
        children.push_back(section->child(i));
    if (!children.empty())
        insertChildren(children, numChildren());
}

// Finds a section by address and sums the child counts of the sections before it. With counts 3, 2
// and 4 the third section gets offset 5. For an unknown section the result is null and the offset
// is the total, so callers must test the pointer first.
ColorObjectGroupGroupModel::Section*
ColorObjectGroupGroupModel::findSection(const ColorObjectWithChildrenModel* section, int& offset)
{
    offset = 0;
    for (Section& s : m_sections) {
        if (s.section.get() == section)
            return &s;
        offset += static_cast<int>(s.childCount);
    }
    return nullptr;
}

void ColorObjectGroupGroupModel::onSectionChildrenInserted(const ColorObjectWithChildrenModel* section, int first,
                                                           int count)
{
    int offset = 0;
    Section* entry = findSection(section, offset);
    if (!entry || count <= 0)
        return;
    ColorObjectModelList children;
    // The range is cut at the section's present size: first 2 and count 3 on a section of 4
    // collects children 2 and 3 only.
    for (int i = first; i < first + count && i < entry->section->numChildren(); ++i)
        children.push_back(entry->section->child(i));
    // The count grows by what was really collected, and only when the list took it; otherwise the
    // offsets of all later sections would drift.
    if (insertChildren(children, offset + first))
        entry->childCount += static_cast<std::uint32_t>(children.size());
}

void ColorObjectGroupGroupModel::onSectionChildrenRemoved(const ColorObjectWithChildrenModel* section, int first,
                                                          int count)
{
    int offset = 0;
    Section* entry = findSection(section, offset);
    if (!entry || count <= 0)
        return;
    // A section never gives away more children than it brought in.
    const int available = static_cast<int>(entry->childCount) - first;
    // With a child count of 5, first 3 and count 4, two children are available, so two are
    // removed. A first at or past the child count gives zero or less and nothing happens.
    const int n = count < available ? count : available;
    if (n > 0 && removeChildren(offset + first, n))
        entry->childCount -= static_cast<std::uint32_t>(n);
}

RecentlyUsedGroup::RecentlyUsedGroup(const ColorObjectWithChildrenModelPtr& source)
    : ColorObjectFilteredGroupModel(source, std::string())
{
    // The filter asks the clock whenever it runs, so its answer can change without a signal: a use
    // on the 1st still passes on the 8th and fails from the 9th.
    setFilter([](const ColorObjectModelPtr& model) { return isRecentlyUsedModel(model); });
    setTitle(localizeKey("RECENTLY USED"));
    setIconPath(":/SmallRecentlyUsedIcon.png");
    m_registryConnection = RecentlyUsedRegistry::instance().changed.connect([this] { onRecentlyUsedChanged(); });
}

RecentlyUsedGroup::~RecentlyUsedGroup() = default;

void RecentlyUsedGroup::fillChildren(Progress* progress)
{
    ColorObjectFilteredGroupModel::fillChildren(progress);
    // A refill because the source changed does not make the group shown.
    m_loaded = m_loaded || isLoaded();
}

// Before the first load there is nothing to refresh, since that fill will ask the registry itself.
void RecentlyUsedGroup::onRecentlyUsedChanged()
{
    if (m_loaded)
        fillChildren(nullptr);
}

ColorObjectWithChildrenModelPtr makeRecentlyUsedGroup(const ColorObjectWithChildrenModelPtr& source,
                                                      const std::string& title)
{
    boost::shared_ptr<RecentlyUsedGroup> group(new RecentlyUsedGroup(source));
    if (!title.empty())
        group->setTitle(title);
    return group;
}

ColorObjectWithChildrenModelPtr makeAllGroup(const ColorObjectWithChildrenModelPtr& source, const std::string& title)
{
    boost::shared_ptr<ColorObjectGroupModelProxy> group(new ColorObjectGroupModelProxy);
    group->setSource(source);
    if (!title.empty())
        group->setTitle(title);
    return group;
}

ColorObjectWithChildrenModelPtr makeFilteredGroup(const ColorObjectWithChildrenModelPtr& source,
                                                  const ColorObjectFilter& filter, const std::string& title)
{
    boost::shared_ptr<ColorObjectFilteredGroupModel> group(new ColorObjectFilteredGroupModel(source, std::string()));
    group->setFilter(filter);
    if (!title.empty())
        group->setTitle(title);
    return group;
}

namespace {

// Throws instead of returning a null model, so callers can use the result unchecked.
const ColorObjectDatabaseModel& root()
{
    const ColorObjectDatabaseModelPtr& model = colorObjectDatabaseModel();
    if (!model)
        throw std::runtime_error("The color object database is not initialized");
    return *model;
}

} // namespace

ColorObjectGroupGroupBuilder::ColorObjectGroupGroupBuilder(const std::string& title)
    : m_model(new ColorObjectGroupGroupModel(title))
{}

void ColorObjectGroupGroupBuilder::setRecentlyUsedGroup(const ColorObjectWithChildrenModelPtr& group)
{
    // An earlier group is replaced only while it is still the first child. If it is no longer
    // there, it stays and the new group is ignored.
    if (m_recentlyUsedGroup && m_model->numChildren() > 0 && m_model->child(0) == m_recentlyUsedGroup) {
        m_model->removeChild(0);
        m_recentlyUsedGroup.reset();
    }
    if (m_recentlyUsedGroup)
        return;
    m_recentlyUsedGroup = group;
    m_model->insertChild(group, 0);
    m_model->setSearchStart(1);
}

void ColorObjectGroupGroupBuilder::appendSectionFromSource(ColorObjectWithChildrenModelPtr source,
                                                           const ColorObjectFilter& filter)
{
    if (!filter.empty())
        source = makeFilteredGroup(source, filter, std::string());
    m_model->appendSection(source);
}

// The holder has the group as its one child, so the group shows as a single entry instead of
// having its children spread into the list.
void ColorObjectGroupGroupBuilder::addSection(const ColorObjectModelPtr& group)
{
    ColorObjectWithChildrenModelPtr holder(new ColorObjectGroupModel(std::string()));
    holder->addChild(group);
    m_model->appendSection(holder);
}

void ColorObjectGroupGroupBuilder::addWithRecentlyUsed(const char* titleKey, ColorObjectWithChildrenModelPtr source,
                                                       const ColorObjectFilter& filter, const std::string& allTitle)
{
    m_model->setTitle(localizeKey(titleKey));
    // Filtering comes first so that both groups below share one filtered source. The result has
    // the recently used group at 0 and the "all" group at 1.
    if (!filter.empty())
        source = makeFilteredGroup(source, filter, std::string());
    setRecentlyUsedGroup(makeRecentlyUsedGroup(source, std::string()));
    addSection(makeAllGroup(source, allTitle.empty() ? localizeKey("ALL") : allTitle));
}

void ColorObjectGroupGroupBuilder::addProfiles(const ColorObjectFilter& filter, const std::string& allTitle)
{
    // The root is looked up before the call, so a missing database throws before the model is
    // touched.
    addWithRecentlyUsed("PROFILES", root().profiles(), filter, allTitle);
}

void ColorObjectGroupGroupBuilder::addColorStrategies(const ColorObjectFilter& filter, const std::string& allTitle)
{
    addWithRecentlyUsed("COLOR STRATEGIES", root().strategies(), filter, allTitle);
}

void ColorObjectGroupGroupBuilder::addInkBooks(const ColorObjectFilter& filter, const std::string& allTitle)
{
    addWithRecentlyUsed("INK BOOKS", root().inkBooks(), filter, allTitle);
}

void ColorObjectGroupGroupBuilder::addDotGainCurves(const ColorObjectFilter& filter, const std::string& allTitle)
{
    addWithRecentlyUsed("DOT GAIN CURVES", root().curves(), filter, allTitle);
}

void ColorObjectGroupGroupBuilder::addInks(const ColorObjectFilter& filter)
{
    m_model->setTitle(localizeKey("INKS"));
    appendSectionFromSource(root().inkBooks(), filter);
}

void ColorObjectGroupGroupBuilder::addDigitalPressConfigurations(const boost::shared_ptr<DigitalPressModel>& press,
                                                                 const ColorObjectFilter& filter,
                                                                 const std::string& allTitle)
{
    m_model->setTitle(localizeKey("DIGITAL PRESS CONFIGURATIONS"));
    // Without a press, the presses themselves become the entries and allTitle is not used. With
    // one, a single group stands for it, named by allTitle or else by the press.
    if (!press) {
        appendSectionFromSource(root().digitalPresses(), filter);
        return;
    }
    ColorObjectWithChildrenModelPtr source = press;
    if (!filter.empty())
        source = makeFilteredGroup(source, filter, std::string());
    addSection(makeAllGroup(source, allTitle.empty() ? press->name() : allTitle));
}

ColorObjectGroupGroupModelPtr makeStrategiesSectionList(const ColorObjectFilter& filter, const std::string& allTitle)
{
    // The title can start empty because the add method sets the localized one.
    ColorObjectGroupGroupBuilder builder{std::string()};
    builder.addColorStrategies(filter, allTitle);
    return builder.model();
}

ColorObjectGroupGroupModelPtr makeInksSectionList(const ColorObjectFilter& filter)
{
    ColorObjectGroupGroupBuilder builder{std::string()};
    builder.addInks(filter);
    return builder.model();
}

ColorObjectGroupGroupModelPtr makeInkBooksSectionList(const ColorObjectFilter& filter, const std::string& allTitle)
{
    ColorObjectGroupGroupBuilder builder{std::string()};
    builder.addInkBooks(filter, allTitle);
    return builder.model();
}

ColorObjectGroupGroupModelPtr makeCurvesSectionList(const ColorObjectFilter& filter, const std::string& allTitle)
{
    ColorObjectGroupGroupBuilder builder{std::string()};
    builder.addDotGainCurves(filter, allTitle);
    // The builder ends here; the returned pointer keeps the model and its section connections
    // alive.
    return builder.model();
}
