// The colour-object combo box over a colour-object list model.
#include "View/ColorObjectComboBox.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ViewHelpers.h"

#include "Models/ColorObjectGroupModel.h"

ColorObjectComboBox::ColorObjectComboBox(QWidget* parent)
    : QComboBox(parent), m_columnDelegate(createColorObjectNameColumnDelegate()),
      m_listModel(new ColorObjectListQtModel(0))
{
    m_listModel->setColumns({m_columnDelegate});
    setModel(static_cast<QAbstractTableModel*>(m_listModel.get()));
    sigfwd::connect(this, &QComboBox::currentIndexChanged, this, [this](int index) { onCurrentIndexChanged(index); });
}

// The model goes before the QComboBox part, which Qt's model-destroyed
// handling covers.
ColorObjectComboBox::~ColorObjectComboBox() = default;

void ColorObjectComboBox::setParentModel(const boost::shared_ptr<ColorObjectWithChildrenModel>& collection)
{
    m_listModel->setParentModel(collection, nullptr);
}

boost::shared_ptr<ColorObjectWithChildrenModel> ColorObjectComboBox::parentModel() const
{
    return m_listModel->parentModel();
}

void ColorObjectComboBox::setColorObjects(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects)
{
    // The list model alone keeps the group alive.
    boost::shared_ptr<ColorObjectGroupModel> group(new ColorObjectGroupModel(""));
    group->setChildren(objects);
    m_listModel->setParentModel(group, nullptr);
}

boost::shared_ptr<ColorObjectModel> ColorObjectComboBox::currentColorObject() const
{
    const int index = currentIndex();
    if (index < 0)
        return nullptr;
    return colorObjectFromIndex(m_listModel->index(index, 0));
}

bool ColorObjectComboBox::setCurrentColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object)
        return false;
    for (int row = 0; row < m_listModel->rowCount(); ++row) {
        const boost::shared_ptr<ColorObjectModel> candidate = colorObjectFromIndex(m_listModel->index(row, 0));
        if (candidate && candidate->isSameObject(object)) {
            setCurrentIndex(row);
            return true;
        }
    }
    return false;
}

void ColorObjectComboBox::setColumnDelegate(const boost::shared_ptr<ColumnDelegate>& delegate)
{
    m_columnDelegate = delegate;
    m_listModel->setColumns(delegate ? ListQtModel::Columns{delegate} : ListQtModel::Columns());
}

void ColorObjectComboBox::onCurrentColorObjectChanged() {}

void ColorObjectComboBox::onCurrentIndexChanged(int)
{
    currentColorObjectChanged(currentColorObject());
    onCurrentColorObjectChanged();
}
