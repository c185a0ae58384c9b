// Context contents factories and the window's context model.
#include "Models/ContextContents.h"

#include "Models/SectionLists.h"

// Builds the contents model of a context on demand and passes its changes on to the window. A
// factory creates an empty group and lets its subclass add the tabs; the context model holds the
// current factory and re-emits the changes of the contents it last handed out.
template class boost::signals2::signal<void(ColorObjectContextModel&)>;

ContextContentsFactory::~ContextContentsFactory() = default;

boost::shared_ptr<ColorObjectGroupModel> ContextContentsFactory::contents()
{
    if (!m_contents) {
        // Must exist before populate runs, because the subclasses add their tabs through
        // contentsModel, which dereferences this pointer.
        m_contents.reset(new ColorObjectGroupModel(std::string()));
        populate();
    }
    return m_contents;
}

ContextContentsFactoryFromProviders::ContextContentsFactoryFromProviders(
    const std::vector<ColorObjectsProviderPtr>& providers)
    : m_providers(providers)
{}

ContextContentsFactoryFromProviders::~ContextContentsFactoryFromProviders() = default;

void ContextContentsFactoryFromProviders::populate()
{
    // An empty provider pointer is skipped and leaves no gap among the tabs.
    for (const auto& provider : m_providers)
        if (provider)
            contentsModel().addChild(provider->colorObjects());
}

InksContextContentsFactory::InksContextContentsFactory(const ColorObjectFilter& filter) : m_filter(filter) {}

InksContextContentsFactory::~InksContextContentsFactory() = default;

void InksContextContentsFactory::populate() { contentsModel().addChild(makeInksSectionList(m_filter)); }

void ColorObjectContextModel::setContentsFactory(const ContextContentsFactoryPtr& factory)
{
    m_factory = factory;
    // Listeners should call contents in response, as only that call connects to the new factory's
    // contents.
    changed(*this);
}

boost::shared_ptr<ColorObjectGroupModel> ColorObjectContextModel::contents()
{
    boost::shared_ptr<ColorObjectGroupModel> result;
    if (m_factory)
        result = m_factory->contents();
    // Assigning to the scoped connection drops the previous one, so repeated calls do not make one
    // change arrive several times.
    if (result)
        m_contentsConnection = result->changed.connect([this](const ColorObjectModel& m) { onContentsChanged(m); });
    else
        m_contentsConnection.disconnect();
    return result;
}

void ColorObjectContextModel::onContentsChanged(const ColorObjectModel&) { changed(*this); }

ContextContentsFactoryPtr makeContextContentsFactoryFromProviders(const std::vector<ColorObjectsProviderPtr>& providers)
{
    return ContextContentsFactoryPtr(new ContextContentsFactoryFromProviders(providers));
}

ContextContentsFactoryPtr makeInksContextContentsFactory(const ColorObjectFilter& filter)
{
    return ContextContentsFactoryPtr(new InksContextContentsFactory(filter));
}
