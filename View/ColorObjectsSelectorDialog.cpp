// The colour-object selector dialog and the selection functions.
#include "View/ColorObjectsSelectorDialog.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/ProfileLists.h"
#include "View/SelectorSectionListView.h"
#include "View/StrategyLists.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"

#include "Models/ColorObjectFilters.h"
#include "Models/CurveModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"

#include "Widgets/SearchWidget.h"

#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ColorObjectsSelectorDialog::ColorObjectsSelectorDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowTitle(translateToQString("CHROMAPLAN", ""));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);

    m_messageLabel = new QLabel(this);
    m_messageLabel->hide();
    m_extraWidgetHolder = new WidgetHolder<QWidget>(this);
    m_extraWidgetHolder->setContentsMargins(0, 2, 0, 2);
    m_view = new ColorObjectsSelectorView(this);

    setObjectName("COLOR OBJECTS SELECTOR DIALOG");
    m_view->sectionList()->setObjectName("SELECTOR DIALOG SECTION LIST VIEW");
    m_view->itemList()->setObjectName("SELECTOR DIALOG ITEM LIST VIEW");
    m_view->searchWidget()->setObjectName("SELECTOR DIALOG SEARCH FIELD");

    m_view->setSectionListHeight(110);
    m_view->setNameColumnDragEnabled(false);
    m_view->setCopySource(false);

    m_buttonBox = new QDialogButtonBox(this);
    m_cancelButton = newPushButton(TranslatedText(std::string("CANCEL")), this);
    m_acceptButton = newPushButton(TranslatedText(std::string("SELECT")), this);
    m_acceptButton->setEnabled(false);
    m_buttonBox->addButton(m_acceptButton, QDialogButtonBox::AcceptRole);
    m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_extraWidgetHolder);
    layout->addWidget(m_view);
    layout->addSpacing(4);
    layout->addWidget(m_buttonBox);

    sigfwd::connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    sigfwd::connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    sigfwd::connect(m_view->itemList()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { onSelectionChanged(); });
    sigfwd::connect(static_cast<QAbstractItemView*>(m_view->itemList()), &QAbstractItemView::doubleClicked, this,
                    &QDialog::accept);
}

ColorObjectsSelectorDialog::~ColorObjectsSelectorDialog() = default;

void ColorObjectsSelectorDialog::setMessageText(const QString& text)
{
    m_messageLabel->setText(text);
    m_messageLabel->setVisible(!text.isEmpty());
}

void ColorObjectsSelectorDialog::setAcceptButtonText(const QString& text) { m_acceptButton->setText(text); }

void ColorObjectsSelectorDialog::setButtonObjectNames(const QString& acceptName, const QString& cancelName)
{
    m_acceptButton->setObjectName(acceptName);
    m_cancelButton->setObjectName(cancelName);
}

void ColorObjectsSelectorDialog::setColumns(const Columns& columns, const boost::shared_ptr<ItemGrouper>& grouper)
{
    m_view->setColumns(columns, grouper);
    m_view->itemList()->fitWidthToColumns(0);
}

ColorObjectsSelectorDialog::Columns ColorObjectsSelectorDialog::columns() const { return m_view->columns(); }

void ColorObjectsSelectorDialog::setSortColumn(int column) { m_view->setSortColumn(column); }

void ColorObjectsSelectorDialog::setItemFilter(const ColorObjectItemFilter& filter) { m_view->setItemFilter(filter); }

ColorObjectItemFilter ColorObjectsSelectorDialog::itemFilter() const { return m_view->itemFilter(); }

void ColorObjectsSelectorDialog::setInitialSelection(const std::vector<boost::shared_ptr<ColorObjectModel>>& objects,
                                                     const std::string& sectionName)
{
    m_view->setInitialSelection(objects, sectionName);
}

void ColorObjectsSelectorDialog::setInitialSelection(const boost::shared_ptr<ColorObjectModel>& object,
                                                     const std::string& sectionName)
{
    m_view->setInitialSelection(object, sectionName);
}

void ColorObjectsSelectorDialog::setSearchModel(const boost::shared_ptr<SearchModel>& searchModel)
{
    m_view->setSearchModel(searchModel);
}

void ColorObjectsSelectorDialog::setExtraWidget(QWidget* widget) { m_extraWidgetHolder->setWidget(widget); }

void ColorObjectsSelectorDialog::setSections(const boost::shared_ptr<ColorObjectWithChildrenModel>& sections)
{
    m_view->setContents(sections);
    m_view->itemList()->fitWidthToColumns(0);
}

void ColorObjectsSelectorDialog::onSelectionChanged()
{
    QItemSelectionModel* selection = m_view->itemList()->selectionModel();
    m_acceptButton->setEnabled(selection && selection->hasSelection());
}

boost::shared_ptr<ColorObjectsSelectorContext> makeColorObjectsSelectorContext(const std::string& name)
{
    boost::shared_ptr<ColorObjectsSelectorContext> context(new ColorObjectsSelectorContext);
    context->name = name;
    return context;
}

namespace {

// The caller's own initial selection wins over the remembered section.
void openOnRememberedSection(ColorObjectsSelectorDialog* dialog,
                             const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    if (!context)
        return;
    std::vector<boost::shared_ptr<ColorObjectModel>> objects;
    std::string sectionName;
    dialog->selectorView()->initialSelection(objects, sectionName);
    if (objects.empty() && sectionName.empty())
        dialog->setInitialSelection(std::vector<boost::shared_ptr<ColorObjectModel>>(), context->lastSectionName);
}

// Cancelled runs too: the user's last section is what counts.
void rememberSection(ColorObjectsSelectorDialog* dialog, const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    if (!context)
        return;
    if (const boost::shared_ptr<ColorObjectWithChildrenModel> section = dialog->selectorView()->currentSection())
        context->lastSectionName = section->name();
}

} // namespace

boost::shared_ptr<ColorObjectModel>
runColorObjectSelector(ColorObjectsSelectorDialog* dialog,
                       const boost::shared_ptr<ColorObjectWithChildrenModel>& sections,
                       const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setSections(sections);
    dialog->selectorView()->itemList()->setSelectionMode(QAbstractItemView::SingleSelection);
    openOnRememberedSection(dialog, context);
    boost::shared_ptr<ColorObjectModel> result;
    if (dialog->exec() == QDialog::Accepted)
        result = selectedColorObject(dialog->selectorView()->itemList()->selectionModel());
    rememberSection(dialog, context);
    return result;
}

std::vector<boost::shared_ptr<ColorObjectModel>>
runColorObjectsSelector(ColorObjectsSelectorDialog* dialog,
                        const boost::shared_ptr<ColorObjectWithChildrenModel>& sections,
                        const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setSections(sections);
    openOnRememberedSection(dialog, context);
    std::vector<boost::shared_ptr<ColorObjectModel>> result;
    if (dialog->exec() == QDialog::Accepted)
        result = selectedColorObjects(dialog->selectorView()->itemList()->selectionModel());
    rememberSection(dialog, context);
    return result;
}

boost::shared_ptr<ColorObjectModel> selectedColorObject(QItemSelectionModel* selection)
{
    if (!selection)
        return nullptr;
    const QModelIndexList rows = selection->selectedRows(0);
    return rows.size() == 1 ? colorObjectFromIndex(rows.first()) : nullptr;
}

std::vector<boost::shared_ptr<ColorObjectModel>> selectedColorObjects(QItemSelectionModel* selection)
{
    std::vector<boost::shared_ptr<ColorObjectModel>> objects;
    if (!selection)
        return objects;
    for (const QModelIndex& index : selection->selectedRows(0))
        if (const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index))
            objects.push_back(object);
    return objects;
}

namespace {

using Builder = ColorObjectGroupGroupBuilder;

boost::shared_ptr<ColorObjectWithChildrenModel> buildSections(void (*add)(Builder&))
{
    Builder builder{std::string()};
    add(builder);
    return builder.model();
}

// A section could hold an object of another kind: such a choice counts as
// none rather than as an object of the wrong class.
template <class Model>
boost::shared_ptr<Model> runSingle(ColorObjectsSelectorDialog* dialog, void (*add)(Builder&),
                                   const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    return boost::dynamic_pointer_cast<Model>(runColorObjectSelector(dialog, buildSections(add), context));
}

template <class Model>
std::vector<boost::shared_ptr<Model>> runSeveral(ColorObjectsSelectorDialog* dialog, void (*add)(Builder&),
                                                 const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    dialog->setWindowModality(Qt::WindowModal);
    std::vector<boost::shared_ptr<Model>> result;
    for (const boost::shared_ptr<ColorObjectModel>& object :
         runColorObjectsSelector(dialog, buildSections(add), context))
        if (const boost::shared_ptr<Model> chosen = boost::dynamic_pointer_cast<Model>(object))
            result.push_back(chosen);
    return result;
}

void addInks(Builder& builder) { builder.addInks(ColorObjectFilter()); }
void addInkBooks(Builder& builder) { builder.addInkBooks(ColorObjectFilter(), std::string()); }
void addCurves(Builder& builder) { builder.addDotGainCurves(ColorObjectFilter(), std::string()); }
void addStrategies(Builder& builder) { builder.addColorStrategies(makeStrategySectionFilter(), std::string()); }
void addProfiles(Builder& builder) { builder.addProfiles(ColorObjectFilter(), std::string()); }

} // namespace

template <>
boost::shared_ptr<InkModel> selectColorObject<InkModel>(ColorObjectsSelectorDialog* dialog,
                                                        const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    return runSingle<InkModel>(dialog, &addInks, context);
}

template <>
boost::shared_ptr<InkBookModel>
selectColorObject<InkBookModel>(ColorObjectsSelectorDialog* dialog,
                                const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    return runSingle<InkBookModel>(dialog, &addInkBooks, context);
}

template <>
boost::shared_ptr<CurveModel>
selectColorObject<CurveModel>(ColorObjectsSelectorDialog* dialog,
                              const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    return runSingle<CurveModel>(dialog, &addCurves, context);
}

template <>
boost::shared_ptr<StrategyModel>
selectColorObject<StrategyModel>(ColorObjectsSelectorDialog* dialog,
                                 const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    dialog->setColumns(createStrategyColumnDelegates(), nullptr);
    return runSingle<StrategyModel>(dialog, &addStrategies, context);
}

template <>
boost::shared_ptr<ProfileModel>
selectColorObject<ProfileModel>(ColorObjectsSelectorDialog* dialog,
                                const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    dialog->setColumns(createProfileColumnDelegates({}), nullptr);
    return runSingle<ProfileModel>(dialog, &addProfiles, context);
}

template <>
std::vector<boost::shared_ptr<InkModel>>
selectColorObjects<InkModel>(ColorObjectsSelectorDialog* dialog,
                             const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    return runSeveral<InkModel>(dialog, &addInks, context);
}

template <>
std::vector<boost::shared_ptr<StrategyModel>>
selectColorObjects<StrategyModel>(ColorObjectsSelectorDialog* dialog,
                                  const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    return runSeveral<StrategyModel>(dialog, &addStrategies, context);
}
