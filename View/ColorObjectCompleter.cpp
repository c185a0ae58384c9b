// Colour-object name completer: list model, popup view and search model.
#include "View/ColorObjectCompleter.h"

#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectSearchModel.h"

#include "Models/ColorObjectWithChildrenModel.h"
#include "Widgets/CompleterForLineEdit.h"

#include <QLineEdit>

CompleterForLineEdit* createColorObjectCompleter(QWidget* lineEdit,
                                                 const boost::shared_ptr<ColorObjectWithChildrenModel>& collection)
{
    auto* edit = qobject_cast<QLineEdit*>(lineEdit);
    if (!edit)
        return nullptr;
    boost::shared_ptr<ColorObjectListQtModel> model(new ColorObjectListQtModel(0));
    model->setColumns({createColorObjectNameColumnDelegate()});
    model->setParentModel(collection);
    auto* view = new ColorObjectListView(edit);
    view->setListModel(model);
    boost::shared_ptr<ColorObjectSearchModel> search(new ColorObjectSearchModel);
    search->clearFilters();
    search->addMatchAgainstItem(createNameMatchAgainstTextItem(nullptr));
    return new CompleterForLineEdit(edit, view, search);
}
