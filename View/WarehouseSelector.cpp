// The process-wide factory of the warehouse's selector.
#include "View/WarehouseSelector.h"

namespace {

WarehouseSelectorFactory& installedFactory()
{
    static WarehouseSelectorFactory factory;
    return factory;
}

} // namespace

WarehouseSelector::~WarehouseSelector() = default;

void setWarehouseSelectorFactory(const WarehouseSelectorFactory& factory) { installedFactory() = factory; }

std::unique_ptr<WarehouseSelector> createWarehouseSelector(QWidget* parent)
{
    if (!installedFactory())
        return nullptr;
    return installedFactory()(parent);
}
