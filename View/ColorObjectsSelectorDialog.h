// The modal dialog through which the user picks colour objects out of the
// colour-object database, and the selection functions that build its
// sections per kind of object, run it window-modal and hand back the chosen
// objects. A selector context, kept per place of use, makes the next run
// open on the section used last.
#pragma once

#include "View/ColorObjectListView.h"

#include "Widgets/WidgetHolder.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class ColorObjectWithChildrenModel;
class ColorObjectsSelectorView;
class ColumnDelegate;
class CurveModel;
class InkBookModel;
class InkModel;
class ItemGrouper;
class ProfileModel;
class QDialogButtonBox;
class QItemSelectionModel;
class QLabel;
class QPushButton;
class SearchModel;
class StrategyModel;

class ColorObjectsSelectorDialog : public QDialog
{
public:
    using Columns = std::vector<boost::shared_ptr<ColumnDelegate>>;

    explicit ColorObjectsSelectorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ColorObjectsSelectorDialog() override;

    // Shown exactly while not empty.
    void setMessageText(const QString& text);
    void setAcceptButtonText(const QString& text);
    void setButtonObjectNames(const QString& acceptName, const QString& cancelName);
    void setColumns(const Columns& columns, const boost::shared_ptr<ItemGrouper>& grouper);
    Columns columns() const;
    void setSortColumn(int column);
    void setItemFilter(const ColorObjectItemFilter& filter);
    ColorObjectItemFilter itemFilter() const;
    void setInitialSelection(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                             const std::string& sectionName);
    void setInitialSelection(const boost::shared_ptr<ColorObjectModel>& object, const std::string& sectionName);
    void setSearchModel(const boost::shared_ptr<SearchModel>& searchModel);
    // Between the message and the lists; the dialog owns it.
    void setExtraWidget(QWidget* widget);
    void setSections(const boost::shared_ptr<ColorObjectWithChildrenModel>& sections);

    ColorObjectsSelectorView* selectorView() const { return m_view; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QPushButton* acceptButton() const { return m_acceptButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // The accept button follows the item list's selection.
    void onSelectionChanged();

private:
    QLabel* m_messageLabel;
    WidgetHolder<QWidget>* m_extraWidgetHolder;
    ColorObjectsSelectorView* m_view;
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_cancelButton;
    QPushButton* m_acceptButton;
};

struct ColorObjectsSelectorContext
{
    // The caller's description of the place of use; the selector never reads it.
    std::string name;
    // The section that was current when a selector with this context closed.
    std::string lastSectionName;
};

boost::shared_ptr<ColorObjectsSelectorContext> makeColorObjectsSelectorContext(const std::string& name);

// Null, or empty, when the user cancelled or chose nothing. A null context
// remembers no section.
boost::shared_ptr<ColorObjectModel>
runColorObjectSelector(ColorObjectsSelectorDialog* dialog,
                       const boost::shared_ptr<ColorObjectWithChildrenModel>& sections,
                       const boost::shared_ptr<ColorObjectsSelectorContext>& context);
std::vector<boost::shared_ptr<ColorObjectModel>>
runColorObjectsSelector(ColorObjectsSelectorDialog* dialog,
                        const boost::shared_ptr<ColorObjectWithChildrenModel>& sections,
                        const boost::shared_ptr<ColorObjectsSelectorContext>& context);

// The object of the only selected row; null unless exactly one is selected.
boost::shared_ptr<ColorObjectModel> selectedColorObject(QItemSelectionModel* selection);
// The objects of the selected rows, in the selection model's order.
std::vector<boost::shared_ptr<ColorObjectModel>> selectedColorObjects(QItemSelectionModel* selection);

// The kinds offered: selectColorObject for InkModel, InkBookModel,
// CurveModel, StrategyModel and ProfileModel (the last two with their list
// columns); selectColorObjects for InkModel and StrategyModel. Strategies
// with the flag 0x20 are never offered. Sections come from the colour-object
// database; the result is null, or empty, when the user chose nothing.
template <class Model>
boost::shared_ptr<Model> selectColorObject(ColorObjectsSelectorDialog* dialog,
                                           const boost::shared_ptr<ColorObjectsSelectorContext>& context);
template <class Model>
std::vector<boost::shared_ptr<Model>> selectColorObjects(ColorObjectsSelectorDialog* dialog,
                                                         const boost::shared_ptr<ColorObjectsSelectorContext>& context);

template <>
boost::shared_ptr<InkModel> selectColorObject<InkModel>(ColorObjectsSelectorDialog*,
                                                        const boost::shared_ptr<ColorObjectsSelectorContext>&);
template <>
boost::shared_ptr<InkBookModel> selectColorObject<InkBookModel>(ColorObjectsSelectorDialog*,
                                                                const boost::shared_ptr<ColorObjectsSelectorContext>&);
template <>
boost::shared_ptr<CurveModel> selectColorObject<CurveModel>(ColorObjectsSelectorDialog*,
                                                            const boost::shared_ptr<ColorObjectsSelectorContext>&);
template <>
boost::shared_ptr<StrategyModel>
selectColorObject<StrategyModel>(ColorObjectsSelectorDialog*, const boost::shared_ptr<ColorObjectsSelectorContext>&);
template <>
boost::shared_ptr<ProfileModel> selectColorObject<ProfileModel>(ColorObjectsSelectorDialog*,
                                                                const boost::shared_ptr<ColorObjectsSelectorContext>&);
template <>
std::vector<boost::shared_ptr<InkModel>>
selectColorObjects<InkModel>(ColorObjectsSelectorDialog*, const boost::shared_ptr<ColorObjectsSelectorContext>&);
template <>
std::vector<boost::shared_ptr<StrategyModel>>
selectColorObjects<StrategyModel>(ColorObjectsSelectorDialog*, const boost::shared_ptr<ColorObjectsSelectorContext>&);
