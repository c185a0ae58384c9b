// Library selection, view-type and search-term models.
#include "Models/LibrarySelectionModels.h"

void SelectedColorObjectModel::setSelected(const ColorObjectModelPtr& model)
{
    m_selected = model;
    changed(m_selected);
}

bool ViewTypeSelectorModel::setCurrentViewType(ViewType type)
{
    if (!isViewTypeSupported(type))
        return false;
    m_current = type;
    chosen(type);
    return true;
}

void ViewTypeSelectorModel::setViewTypeSupported(ViewType type, bool supported)
{
    if (supported)
        m_supported.insert(type);
    else
        m_supported.erase(type);
    offered(type, supported);
}
