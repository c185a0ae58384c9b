// Group models: titled lists that are not colour objects themselves. A
// plain group holds what its owner inserts; a proxy mirrors a replaceable
// source; a filtered group shows the source's children that pass its
// predicates; a next-generation group shows the children of the source's
// children. The derived groups refill themselves when their source changes.
#pragma once

#include "Models/ColorObjectWithChildrenModel.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>
#include <string>
#include <vector>

class ColorObjectGroupModel : public ColorObjectWithChildrenAsVectorModel
{
public:
    explicit ColorObjectGroupModel(const std::string& title);

    void setTitle(const std::string& title) { m_title = title; }
    void setIconPath(const std::string& path) { m_iconPath = path; }
    int searchStart() const { return m_searchStart; }
    void setSearchStart(int index) { m_searchStart = index; }

    bool isColorObject() const override;

protected:
    std::string doName() const override;
    std::string doIconPath() const override;
    bool isCatalogued() const override;
    const std::string& title() const { return m_title; }

private:
    std::string m_title;
    int m_searchStart = 0;
    std::string m_iconPath;
};

class ColorObjectGroupModelProxy : public ColorObjectGroupModel
{
public:
    ColorObjectGroupModelProxy();

    void setSource(const ColorObjectWithChildrenModelPtr& source);
    ColorObjectWithChildrenModelPtr source() const { return m_source; }

    int childCount() override;
    ColorObjectModelPtr childAt(int index) override;

protected:
    std::string doName() const override;
    std::string doIconPath() const override;

private:
    ColorObjectWithChildrenModelPtr m_source;
    boost::signals2::scoped_connection m_connections[6];
};

class ColorObjectFilteredGroupModel : public ColorObjectGroupModel
{
public:
    using Predicate = boost::function<bool(const ColorObjectModelPtr&)>;

    ColorObjectFilteredGroupModel(const ColorObjectWithChildrenModelPtr& source, const std::string& title);

    ColorObjectWithChildrenModelPtr source() const { return m_source; }
    void setFilter(const Predicate& predicate);
    void clearFilters();
    // All predicates in order, stopping at the first refusal; an empty
    // predicate raises boost::bad_function_call.
    virtual bool accepts(const ColorObjectModelPtr& model) const;

    void fillChildren(Progress* progress) override;

private:
    ColorObjectWithChildrenModelPtr m_source;
    std::vector<Predicate> m_filters;
    boost::signals2::scoped_connection m_inserted;
    boost::signals2::scoped_connection m_removed;
};

class ColorObjectNextGenerationGroupModel : public ColorObjectGroupModel
{
public:
    ColorObjectNextGenerationGroupModel(const ColorObjectWithChildrenModelPtr& source, const std::string& title);

    ColorObjectWithChildrenModelPtr source() const { return m_source; }
    void fillChildren(Progress* progress) override;

private:
    using Connections = std::vector<boost::shared_ptr<boost::signals2::scoped_connection>>;

    ColorObjectWithChildrenModelPtr m_source;
    Connections m_insertions;
    Connections m_removals;
    Connections m_changes;
};
