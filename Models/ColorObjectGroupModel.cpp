// Plain, proxy, filtered and next-generation groups.
#include "Models/ColorObjectGroupModel.h"

#include "AppServices/Progress.h"

#include <boost/make_shared.hpp>

ColorObjectGroupModel::ColorObjectGroupModel(const std::string& title)
    : ColorObjectWithChildrenAsVectorModel(Keywords::ObjectKey()), m_title(title)
{}

bool ColorObjectGroupModel::isColorObject() const { return false; }
std::string ColorObjectGroupModel::doName() const { return m_title; }
std::string ColorObjectGroupModel::doIconPath() const { return m_iconPath; }
bool ColorObjectGroupModel::isCatalogued() const { return false; }

ColorObjectGroupModelProxy::ColorObjectGroupModelProxy() : ColorObjectGroupModel(std::string()) {}

void ColorObjectGroupModelProxy::setSource(const ColorObjectWithChildrenModelPtr& source)
{
    for (auto& c : m_connections)
        c.disconnect();
    m_source = source;
    if (source) {
        // Slots hold the proxy by plain pointer: the connections end with it.
        m_connections[0] = source->changed.connect([this](const ColorObjectModel& m) { changed(m); });
        m_connections[1] = source->aboutToInsertChildren.connect([this](int f, int n) { aboutToInsertChildren(f, n); });
        m_connections[2] = source->childrenInserted.connect([this](int f, int n) { childrenInserted(f, n); });
        m_connections[3] = source->aboutToRemoveChildren.connect([this](int f, int n) { aboutToRemoveChildren(f, n); });
        m_connections[4] = source->childrenRemoved.connect([this](int f, int n) { childrenRemoved(f, n); });
        m_connections[5] = source->childrenChanged.connect([this](int f, int n) { childrenChanged(f, n); });
    }
    notifyChanged();
}

int ColorObjectGroupModelProxy::childCount() { return m_source ? m_source->numChildren() : 0; }

ColorObjectModelPtr ColorObjectGroupModelProxy::childAt(int index)
{
    return m_source ? m_source->child(index) : ColorObjectModelPtr();
}

std::string ColorObjectGroupModelProxy::doName() const
{
    if (!title().empty())
        return title();
    return m_source ? m_source->name() : std::string();
}

std::string ColorObjectGroupModelProxy::doIconPath() const { return m_source ? m_source->iconPath() : std::string(); }

ColorObjectFilteredGroupModel::ColorObjectFilteredGroupModel(const ColorObjectWithChildrenModelPtr& source,
                                                             const std::string& title)
    : ColorObjectGroupModel(title), m_source(source)
{
    setIconPath(source->iconPath());
    if (title.empty())
        setTitle(source->name());
    m_inserted = source->childrenInserted.connect([this](int, int) { fillChildren(nullptr); });
    m_removed = source->childrenRemoved.connect([this](int, int) { fillChildren(nullptr); });
}

void ColorObjectFilteredGroupModel::setFilter(const Predicate& predicate) { m_filters.push_back(predicate); }

void ColorObjectFilteredGroupModel::clearFilters() { m_filters.clear(); }

bool ColorObjectFilteredGroupModel::accepts(const ColorObjectModelPtr& model) const
{
    for (const auto& p : m_filters)
        if (!p(model))
            return false;
    return true;
}

void ColorObjectFilteredGroupModel::fillChildren(Progress* progress)
{
    Progress first(progress, 0.0, 50.0, true);
    Progress second(progress, 50.0, 100.0, true);
    m_source->numChildren(progress ? &first : nullptr);
    ColorObjectModelList accepted;
    for (int i = 0; i < m_source->numChildren(); ++i) {
        if (progress)
            second.setValue(static_cast<double>(i) / m_source->numChildren() * 100.0);
        ColorObjectModelPtr c = m_source->child(i);
        if (accepts(c))
            accepted.push_back(c);
    }
    if (progress)
        progress->setValue(100);
    setChildren(accepted);
}

ColorObjectNextGenerationGroupModel::ColorObjectNextGenerationGroupModel(const ColorObjectWithChildrenModelPtr& source,
                                                                         const std::string& title)
    : ColorObjectGroupModel(title), m_source(source)
{}

void ColorObjectNextGenerationGroupModel::fillChildren(Progress* progress)
{
    m_insertions.clear();
    m_removals.clear();
    m_changes.clear();
    Progress first(progress, 0.0, 25.0, true);
    Progress rest(progress, 25.0, 100.0, true);
    m_source->numChildren(progress ? &first : nullptr);
    ColorObjectModelList all;
    std::vector<ColorObjectWithChildrenModelPtr> collections;
    for (int i = 0; i < m_source->numChildren(); ++i) {
        ColorObjectWithChildrenModelPtr c = m_source->childCollection(i);
        if (!c)
            continue;
        collections.push_back(c);
        const double n = m_source->numChildren();
        std::unique_ptr<Progress> share;
        if (progress)
            share.reset(new Progress(&rest, i / n * 100.0, (i + 1) / n * 100.0, true));
        c->loadChildren(false, share.get(), nullptr);
        for (int j = 0; j < c->numChildren(); ++j)
            all.push_back(c->child(j));
    }
    if (progress)
        progress->setValue(100);
    setChildren(all);
    auto keep = [](Connections& list, boost::signals2::connection c) {
        list.push_back(boost::make_shared<boost::signals2::scoped_connection>(c));
    };
    auto refill = [this](int, int) { fillChildren(nullptr); };
    keep(m_insertions, m_source->childrenInserted.connect(refill));
    keep(m_removals, m_source->childrenRemoved.connect(refill));
    for (const auto& c : collections) {
        keep(m_insertions, c->childrenInserted.connect(refill));
        keep(m_removals, c->childrenRemoved.connect(refill));
        keep(m_changes, c->changed.connect([this](const ColorObjectModel&) { fillChildren(nullptr); }));
    }
}
