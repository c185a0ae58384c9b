// The warehouse's selector: the colour-object selector view behind the
// warehouse's interface, and the factory that tests replace.
#include "View/WarehouseSelector.h"

#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/SelectorSectionListView.h"

namespace {

// Adapts one ColorObjectsSelectorView and its two lists to the warehouse's interface. The view is
// handed to its Qt parent, so destroying this object leaves the view alive, and this object must
// not be used once the parent has deleted the view.
class SelectorViewForWarehouse : public WarehouseSelector
{
public:
    explicit SelectorViewForWarehouse(QWidget* parent) : m_view(new ColorObjectsSelectorView(parent)) {}

    QWidget* widget() override { return m_view; }
    QWidget* sectionListView() override { return m_view->sectionList(); }
    QWidget* itemListView() override { return m_view->itemList(); }
    void setCollection(const boost::shared_ptr<ColorObjectWithChildrenModel>& collection) override
    {
        m_view->setContents(collection);
    }
    boost::shared_ptr<ColorObjectWithChildrenModel> currentSection() override { return m_view->currentSection(); }
    Objects selectedObjects() override { return m_view->selectedObjects(); }
    // The view opens on its initial section and selection when it is shown
    // next, which the warehouse does after every rebuild.
    void restoreSelection(const Objects& objects, const std::string& sectionName) override
    {
        m_view->setInitialSelection(objects, sectionName);
    }
    boost::signals2::connection connectSectionChanged(const boost::function<void()>& slot) override
    {
        // The slot is copied into the lambda, so the connection does not depend on the caller's
        // reference staying alive. The section that the signal carries is dropped; a listener that
        // needs it asks currentSection().
        return m_view->sectionList()->sectionSelected.connect(
            [slot](const boost::shared_ptr<ColorObjectWithChildrenModel>&) { slot(); });
    }
    boost::signals2::connection connectSelectionChanged(const boost::function<void()>& slot) override
    {
        // The two selection ranges are dropped in the same way; a listener reads the whole
        // selection from selectedObjects().
        return m_view->itemList()->selectionChangedSignal.connect(
            [slot](const QItemSelection&, const QItemSelection&) { slot(); });
    }

private:
    ColorObjectsSelectorView* m_view;
};

WarehouseSelectorFactory& installedFactory()
{
    // Built empty on the first call, so installing a factory works even while other static objects
    // are still being initialised.
    static WarehouseSelectorFactory factory;
    return factory;
}

} // namespace

WarehouseSelector::~WarehouseSelector() = default;

// Takes effect for selectors created afterwards; existing ones stay as they are.
void setWarehouseSelectorFactory(const WarehouseSelectorFactory& factory) { installedFactory() = factory; }

std::unique_ptr<WarehouseSelector> createWarehouseSelector(QWidget* parent)
{
    // Calling an empty boost::function throws, so emptiness is tested first and leads to the
    // default view.
    if (installedFactory())
        return installedFactory()(parent);
    return std::make_unique<SelectorViewForWarehouse>(parent);
}
