// The colour objects a window's warehouse shows for its current context:
// a contents model whose children are the warehouse's tabs, built once by
// the context's factory, and the window's context model that announces
// when the factory or the contents change.
#pragma once

#include "AppServices/Signals.h"
#include "Models/ColorObjectFilters.h"
#include "Models/ColorObjectGroupModel.h"
#include "Models/ColorObjectsProvider.h"

#include <boost/noncopyable.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class ContextContentsFactory : boost::noncopyable
{
public:
    virtual ~ContextContentsFactory();
    // Built on first use; a factory never rebuilds its contents.
    boost::shared_ptr<ColorObjectGroupModel> contents();

protected:
    virtual void populate() = 0;
    ColorObjectGroupModel& contentsModel() { return *m_contents; }

private:
    boost::shared_ptr<ColorObjectGroupModel> m_contents;
};
using ContextContentsFactoryPtr = boost::shared_ptr<ContextContentsFactory>;

// One tab per provider, in the providers' order.
class ContextContentsFactoryFromProviders : public ContextContentsFactory
{
public:
    explicit ContextContentsFactoryFromProviders(const std::vector<ColorObjectsProviderPtr>& providers);
    ~ContextContentsFactoryFromProviders() override;

protected:
    void populate() override;

private:
    const std::vector<ColorObjectsProviderPtr> m_providers;
};

// The single tab "INKS", one group per ink book.
class InksContextContentsFactory : public ContextContentsFactory
{
public:
    explicit InksContextContentsFactory(const ColorObjectFilter& filter);
    ~InksContextContentsFactory() override;

protected:
    void populate() override;

private:
    const ColorObjectFilter m_filter;
};

class ColorObjectContextModel;

// Connected to and emitted in many units: compiled once, in
// ContextContents.cpp.
extern template class boost::signals2::signal<void(ColorObjectContextModel&)>;

class ColorObjectContextModel : boost::noncopyable
{
public:
    boost::signals2::signal<void(ColorObjectContextModel&)> changed;

    void setContentsFactory(const ContextContentsFactoryPtr& factory);
    // Null without a factory. Each call follows the returned contents'
    // changes (and no longer those of earlier contents).
    boost::shared_ptr<ColorObjectGroupModel> contents();

private:
    void onContentsChanged(const ColorObjectModel& model);

    ContextContentsFactoryPtr m_factory;
    boost::signals2::scoped_connection m_contentsConnection;
};

ContextContentsFactoryPtr
makeContextContentsFactoryFromProviders(const std::vector<ColorObjectsProviderPtr>& providers);
ContextContentsFactoryPtr makeInksContextContentsFactory(const ColorObjectFilter& filter);
