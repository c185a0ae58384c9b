#include "View/SelectAssociateColorObjectDialog.h"

#include "AppServices/SignalForwarding.h"
#include "View/ColorObjectComboBox.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include "Models/ColorObjectGroupModel.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/WarningWidget.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

SelectAssociateColorObjectDialog::SelectAssociateColorObjectDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setWindowTitle(translateToQString("CHROMAPLAN", ""));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint) & ~Qt::WindowContextHelpButtonHint);

    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName("messageLabel");
    m_line = new LineWidget(this, Qt::Horizontal);
    m_line->hide();
    m_comboLabel = new QLabel(this);
    m_comboLabel->setObjectName("comboLabel");
    m_comboLabel->hide();
    m_comboBox = new ColorObjectComboBox(this);
    m_comboBox->setObjectName("groupComboBox");
    m_comboBox->hide();
    m_listLabel = new QLabel(this);
    m_listLabel->setObjectName("listLabel");
    m_list = new ColorObjectListView(this);
    m_list->setObjectName("candidateList");
    m_list->setFrameStyle(QFrame::Box);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setColumnLinesVisible(true);
    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName("noteLabel");
    m_noteLabel->hide();
    m_filterCheckBox = new QCheckBox(this);
    m_filterCheckBox->setObjectName("filterCheckBox");
    m_filterCheckBox->hide();
    m_warning = new WarningWidget(this);
    m_warning->setObjectName("noMatchWarning");

    m_listModel.reset(new ColorObjectListQtModel);
    m_listModel->setColumns({createColorObjectNameColumnDelegate(), createSelectorSpacerColumnDelegate()});
    m_list->setListModel(m_listModel);
    m_list->fitWidthToColumns(0);

    m_cancelButton = newPushButton(TranslatedText(std::string("CANCEL")), this);
    m_cancelButton->setObjectName("cancelButton");
    m_selectButton = newPushButton(TranslatedText(std::string("SELECT")), this);
    m_selectButton->setObjectName("selectButton");
    m_selectButton->setEnabled(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_selectButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);

    auto* comboRow = new QHBoxLayout;
    comboRow->setContentsMargins(0, 0, 0, 0);
    comboRow->addWidget(m_comboLabel);
    comboRow->addWidget(m_comboBox);
    comboRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_messageLabel);
    layout->addWidget(m_line);
    layout->addLayout(comboRow);
    layout->addWidget(m_listLabel);
    layout->addWidget(m_list);
    layout->addWidget(m_noteLabel);
    layout->addWidget(m_filterCheckBox);
    layout->addWidget(m_warning);
    layout->addSpacing(8);
    layout->addWidget(buttons);

    sigfwd::connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    sigfwd::connect(m_selectButton, &QPushButton::clicked, this, &QDialog::accept);
    sigfwd::connect(m_filterCheckBox, &QCheckBox::toggled, this, [this](bool checked) { onFilterToggled(checked); });
    sigfwd::connect(m_comboBox, &QComboBox::currentIndexChanged, this,
                    [this](int index) { onComboIndexChanged(index); });
    m_selectionConnection = m_list->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onSelectionChanged(); });
    sigfwd::connect(m_list, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

SelectAssociateColorObjectDialog::~SelectAssociateColorObjectDialog() = default;

void SelectAssociateColorObjectDialog::setMessageText(const QString& text) { m_messageLabel->setText(text); }

void SelectAssociateColorObjectDialog::setNoteText(const QString& text)
{
    m_noteLabel->setText(text);
    m_noteLabel->setVisible(!text.isEmpty());
}

void SelectAssociateColorObjectDialog::setCandidateGroup(
    const boost::shared_ptr<ColorObjectWithChildrenModel>& collection)
{
    m_comboLabel->hide();
    m_comboBox->hide();
    m_line->hide();
    m_listLabel->hide();
    m_candidateGroup.reset(new ColorObjectFilteredGroupModel(collection, std::string()));
    m_listModel->setParentModel(m_candidateGroup, nullptr);
}

void SelectAssociateColorObjectDialog::setGroupChoice(const boost::shared_ptr<ColorObjectWithChildrenModel>& collection,
                                                      const QString& comboLabel, const QString& listLabel)
{
    m_comboLabel->show();
    m_comboBox->show();
    m_line->show();
    m_comboSource = collection;
    m_comboLabel->setText(comboLabel);
    m_comboBox->setParentModel(collection);
    m_listLabel->setText(listLabel);
}

void SelectAssociateColorObjectDialog::setFilterOption(const Filter& filter, const QString& checkBoxText, bool checked,
                                                       const QString& noMatchWarning, bool visible,
                                                       const QString& toolTip)
{
    m_filter = filter;
    m_noMatchWarning = noMatchWarning;
    m_filterCheckBox->setText(checkBoxText);
    m_filterCheckBox->setChecked(checked);
    m_filterCheckBox->setVisible(visible);
    m_filterCheckBox->setToolTip(toolTip);
}

void SelectAssociateColorObjectDialog::setItemFilter(const ColorObjectItemFilter& filter)
{
    m_listModel->setItemFilter(filter);
}

void SelectAssociateColorObjectDialog::setColumns(const Columns& columns)
{
    m_columns = columns;
    Columns withSpacer = columns;
    withSpacer.push_back(createSelectorSpacerColumnDelegate());
    m_listModel->setColumns(withSpacer);
    m_list->fitWidthToColumns(0);
}

void SelectAssociateColorObjectDialog::setSortColumn(int column) { m_sortColumn = column; }

void SelectAssociateColorObjectDialog::setCurrentAssociate(const boost::shared_ptr<ColorObjectModel>& associate)
{
    m_currentAssociate = associate;
}

void SelectAssociateColorObjectDialog::setPreferredAssociate(const boost::shared_ptr<ColorObjectModel>& associate)
{
    m_preferredAssociate = associate;
}

boost::shared_ptr<ColorObjectModel> SelectAssociateColorObjectDialog::selectedColorObject() const
{
    const QItemSelectionModel* selection = m_list->selectionModel();
    if (!selection)
        return {};
    const QModelIndexList rows = selection->selectedRows();
    if (rows.size() != 1)
        return {};
    const ColorObjectItemPtr item = colorObjectItemFromIndex(rows.front());
    return item ? item->colorObject() : boost::shared_ptr<ColorObjectModel>();
}

boost::shared_ptr<ColorObjectModel> SelectAssociateColorObjectDialog::execForSelection()
{
    setWindowModality(Qt::WindowModal);
    if (exec() != QDialog::Accepted)
        return {};
    return selectedColorObject();
}

void SelectAssociateColorObjectDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    applySortColumn();
    if (m_currentAssociate && !m_preferredAssociate) {
        if (m_comboSource) {
            const int count = m_comboSource->numChildren();
            for (int i = 0; i < count; ++i) {
                const auto collection = m_comboSource->childCollection(i);
                if (collection && collection->isSameObject(m_currentAssociate)) {
                    m_comboBox->setCurrentColorObject(collection);
                    break;
                }
            }
        }
        onComboIndexChanged(m_comboBox->currentIndex());
    } else if (m_preferredAssociate) {
        if (m_comboSource) {
            bool found = false;
            const int count = m_comboSource->numChildren();
            for (int i = 0; i < count && !found; ++i) {
                const auto collection = m_comboSource->childCollection(i);
                if (!collection)
                    continue;
                const int children = collection->numChildren();
                for (int j = 0; j < children && !found; ++j) {
                    const auto child = collection->child(j);
                    found = child && child->isSameObject(m_preferredAssociate);
                }
                if (found)
                    m_comboBox->setCurrentColorObject(collection);
            }
            onComboIndexChanged(m_comboBox->currentIndex());
        }
        selectRowOf(m_preferredAssociate);
    }
    m_list->setFocus(Qt::OtherFocusReason);
}

void SelectAssociateColorObjectDialog::onComboIndexChanged(int)
{
    m_candidateGroup.reset();
    const auto collection = boost::dynamic_pointer_cast<ColorObjectWithChildrenModel>(m_comboBox->currentColorObject());
    if (collection) {
        m_candidateGroup.reset(new ColorObjectFilteredGroupModel(collection, std::string()));
        if (filterApplies())
            m_candidateGroup->setFilter(m_filter);
    }
    m_listModel->setParentModel(m_candidateGroup, nullptr);
    updateWarning();
    applySortColumn();
}

void SelectAssociateColorObjectDialog::onFilterToggled(bool)
{
    if (!m_candidateGroup)
        return;
    const auto selected = selectedColorObject();
    m_candidateGroup->clearFilters();
    if (filterApplies())
        m_candidateGroup->setFilter(m_filter);
    m_candidateGroup->loadChildren(true, nullptr, nullptr);
    updateWarning();
    if (selected)
        selectRowOf(selected);
}

void SelectAssociateColorObjectDialog::onSelectionChanged()
{
    const QItemSelectionModel* selection = m_list->selectionModel();
    m_selectButton->setEnabled(selection && selection->selectedRows().size() == 1);
}

void SelectAssociateColorObjectDialog::applySortColumn()
{
    if (!m_candidateGroup)
        return;
    if (m_sortColumn >= 0)
        m_list->setSortIndicator(m_sortColumn, Qt::AscendingOrder);
    else if (m_candidateGroup->source() && m_candidateGroup->source()->childSortMode() == 1 && m_columns.empty())
        m_list->setSortIndicator(0, Qt::AscendingOrder);
}

bool SelectAssociateColorObjectDialog::filterApplies() const
{
    return m_filterCheckBox->isChecked() && !m_filter.empty();
}

void SelectAssociateColorObjectDialog::updateWarning()
{
    const bool noMatch =
        filterApplies() && m_list->QAbstractItemView::model()->rowCount() == 0 && !m_noMatchWarning.isEmpty();
    m_warning->setWarning(noMatch ? m_noMatchWarning : QString());
}

void SelectAssociateColorObjectDialog::selectRowOf(const boost::shared_ptr<ColorObjectModel>& object)
{
    QAbstractItemModel* model = m_list->QAbstractItemView::model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
        if (!item || !item->colorObject() || !item->colorObject()->isSameObject(object))
            continue;
        if (!(model->flags(index) & Qt::ItemIsSelectable) || !(model->flags(index) & Qt::ItemIsEnabled))
            return;
        m_list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_list->scrollTo(index);
        return;
    }
}
