// The strategy list of the calibration wizard: proposals per ink set, names
// kept unique within the list and against the library's strategies.
#include "DigitalPresses/DPCCreateStrategyPage.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextUtilities.h"
#include "Imported/CommonBitsShared/CommonBits.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyNames.h"
#include "View/ColorObjectIcons.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <set>

namespace {

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Replaces the first occurrence of what in text; false when there is none.
bool replaceFirst(std::string& text, const std::string& what, const std::string& with)
{
    const std::size_t at = what.empty() ? std::string::npos : text.find(what);
    if (at == std::string::npos)
        return false;
    text.replace(at, what.size(), with);
    return true;
}

} // namespace

std::string composeProfileName(const std::string& substrate, int inkSet)
{
    return nameOrDefault(substrate) + "," + inkSetName(inkSet, 1);
}

std::string defaultProfileName(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return composeProfileName(std::string(), -1);
    return composeProfileName(configuration->substrateDisplayName(), configuration->inkSet());
}

std::string strategyNameFromProfileName(const std::string& profileName, int configurationInkSet, int inkSet)
{
    std::string name = profileName;
    if (!replaceFirst(name, inkSetName(configurationInkSet, 1), inkSetName(inkSet, 1)))
        name += "_" + inkSetName(inkSet, 1);
    return name;
}

// ---- items and list

CreateStrategyPageItemModel::CreateStrategyPageItemModel(CreateStrategyPageListModel* owner,
                                                         const DPCWizardData::Strategy& entry)
    : m_owner(owner), m_baseName(entry.name), m_inkSet(entry.inkSetNumber)
{
    m_name = owner ? owner->uniqueName(m_baseName) : m_baseName;
}

CreateStrategyPageItemModel::~CreateStrategyPageItemModel() = default;

CreateStrategyPageListModel::CreateStrategyPageListModel(const std::vector<int>& availableInkSets)
    : ListQtModel(0), m_availableInkSets(availableInkSets)
{}

CreateStrategyPageListModel::~CreateStrategyPageListModel() = default;

void CreateStrategyPageListModel::addEntry(const DPCWizardData::Strategy& entry)
{
    append({boost::make_shared<CreateStrategyPageItemModel>(this, entry)});
}

void CreateStrategyPageListModel::setEntries(const std::vector<DPCWizardData::Strategy>& entries)
{
    clear();
    for (const auto& entry : entries)
        addEntry(entry);
}

std::vector<DPCWizardData::Strategy> CreateStrategyPageListModel::entries() const
{
    std::vector<DPCWizardData::Strategy> list;
    for (int row = 0; row < size(); ++row)
        if (const auto* item = entryAt(row))
            list.push_back({item->name(), item->inkSet()});
    return list;
}

CreateStrategyPageItemModel* CreateStrategyPageListModel::entryAt(int row) const
{
    return dynamic_cast<CreateStrategyPageItemModel*>(rawItemAt(row));
}

bool CreateStrategyPageListModel::containsName(const std::string& name) const
{
    for (int row = 0; row < size(); ++row)
        if (const auto* item = entryAt(row))
            if (strcmp_ci(item->name().c_str(), name.c_str()) == 0)
                return true;
    return false;
}

bool CreateStrategyPageListModel::isNameFree(const std::string& name) const
{
    return !containsName(name) && !findStrategyByName(name);
}

std::string CreateStrategyPageListModel::uniqueName(const std::string& base) const
{
    return makeUniqueName(base, {}, {}, [this](const std::string& name) { return isNameFree(name); });
}

// ---- view, button, columns

CreateStrategyPageListView::CreateStrategyPageListView(QWidget* parent) : ListView(parent)
{
    setFrameStyle(QFrame::Box);
    setObjectName(QStringLiteral("CREATE STRATEGY PAGE LIST VIEW"));
    setAttribute(Qt::WA_MouseTracking);
}

CreateStrategyPageListView::~CreateStrategyPageListView() = default;

CreateStrategyPageActionButton::CreateStrategyPageActionButton(QWidget* parent)
    : PseudoSegmentedButton(parent, Qt::Alignment(4))
{
    setButtonWidth(32);
    addButton(QPixmap(QStringLiteral(":/PlusMinus_PlusIcon.png")));
    addButton(QPixmap(QStringLiteral(":/PlusMinus_MinusIcon.png")));
    buttonAt(0)->setObjectName(QStringLiteral("CONVERSION ACTION BUTTON: PLUS BUTTON"));
    buttonAt(1)->setObjectName(QStringLiteral("CONVERSION ACTION BUTTON: MINUS BUTTON"));
    setButtonEnabled(0, true);
    setButtonEnabled(1, false);
}

CreateStrategyPageActionButton::~CreateStrategyPageActionButton() = default;

StrategyColumnDelegate::StrategyColumnDelegate(ListView* view, const EditValidator& validator, const DataSetter& setter)
    : CreateStrategyPageColumnDelegate(view)
{
    setTitle(translateToQString("COLOR STRATEGY NAME"));
    setWidth(250);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
    setDataSetter(setter);
    setEditValidator(validator);
}

void StrategyColumnDelegate::flags(const QModelIndex& index, Qt::ItemFlags& flags) const
{
    ColumnDelegate::flags(index, flags);
    if (index.isValid())
        flags |= Qt::ItemIsEditable;
}

QVariant StrategyColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto* item = dynamic_cast<CreateStrategyPageItemModel*>(itemModelFromIndex(index).get());
    if (!index.isValid() || !item)
        return ColumnDelegate::defaultData(index, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return fromUtf8(item->name());
    case Qt::DecorationRole: return QPixmap(QStringLiteral(":/SmallStrategiesIcon.png"));
    case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return ColumnDelegate::defaultData(index, role);
    }
}

InkSetColumnDelegate::InkSetColumnDelegate(ListView* view) : CreateStrategyPageColumnDelegate(view)
{
    setTitle(translateToQString("INK SET"));
    setWidth(200);
    setHeaderPixmap(emptyIconPixmap(), 7, false);
}

QVariant InkSetColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    const auto* item = dynamic_cast<CreateStrategyPageItemModel*>(itemModelFromIndex(index).get());
    if (!index.isValid() || !item)
        return ColumnDelegate::defaultData(index, role);
    if (role == Qt::DisplayRole)
        return fromUtf8(inkSetName(item->inkSet(), 1));
    if (role == Qt::DecorationRole && m_view) {
        const bool selected = m_view->selectionModel() && m_view->selectionModel()->isSelected(index);
        const bool hovered = m_view->hoverIndex() == index;
        return miniDropDownPixmap(selected, hovered);
    }
    return ColumnDelegate::defaultData(index, role);
}

// ---- list widget

CreateStrategyPageListWidget::CreateStrategyPageListWidget(const boost::shared_ptr<CreateStrategyPageListModel>& model,
                                                           QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("CREATE STRATEGY PAGE LIST WIDGET"));
    setMinimumHeight(100);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    m_view = new CreateStrategyPageListView(this);
    auto name = boost::make_shared<StrategyColumnDelegate>(
        m_view, [this](const QModelIndex& index, const QVariant& text) { return validateStrategyName(index, text); },
        [this](const QModelIndex& index, const QVariant& value) { return setStrategyName(index, value); });
    auto inkSet = boost::make_shared<InkSetColumnDelegate>(m_view);
    m_model->setColumns({name, inkSet});
    m_view->setModel(m_model);
    m_view->setMouseTracking(true);

    m_actionButton = new CreateStrategyPageActionButton(this);
    m_actionButton->setObjectName(QStringLiteral("STRATEGY LIST ACTION BUTTON"));
    m_menu = new PopupMenu(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_view);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_actionButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_connections.emplace_back(
        m_actionButton->clicked.connect([this](int segment) { onActionButtonClicked(segment); }));
    m_connections.emplace_back(m_view->pressed.connect(
        [this](const QModelIndex& index, QMouseEvent* event) { onIndexPressed(index, event); }));
    sigfwd::connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    [this] { onSelectionChanged(); });
    m_menuRunner = [](PopupMenu* menu, const QPoint& at) { menu->exec(at); };
}

CreateStrategyPageListWidget::~CreateStrategyPageListWidget()
{
    for (const auto& connection : m_menuConnections)
        QObject::disconnect(connection);
}

CreateStrategyPageItemModel* CreateStrategyPageListWidget::itemOf(const QModelIndex& index) const
{
    return dynamic_cast<CreateStrategyPageItemModel*>(itemModelFromIndex(index).get());
}

void CreateStrategyPageListWidget::onActionButtonClicked(int segment)
{
    if (segment == 0) {
        addRequested();
        return;
    }
    if (segment == 1 && m_view->selectionModel())
        m_model->removeIndexes(m_view->selectionModel()->selectedRows());
}

void CreateStrategyPageListWidget::onSelectionChanged()
{
    const bool any = m_view->selectionModel() && !m_view->selectionModel()->selectedRows().isEmpty();
    m_actionButton->setButtonEnabled(1, any);
}

void CreateStrategyPageListWidget::onIndexPressed(const QModelIndex& index, QMouseEvent* event)
{
    if (!index.isValid() || (event && event->button() == Qt::RightButton))
        return;
    const QPoint at = m_view->viewport()->mapToGlobal(m_view->visualRect(index).bottomLeft());
    if (index.column() != 1)
        return;
    const auto* item = itemOf(index);
    for (const auto& connection : m_menuConnections)
        QObject::disconnect(connection);
    m_menuConnections.clear();
    m_menu->clear();
    const QPersistentModelIndex target(index);
    for (const int inkSet : m_model->availableInkSets()) {
        QAction* action = m_menu->addAction(fromUtf8(inkSetName(inkSet, 1)));
        if (item && item->inkSet() == inkSet) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        m_menuConnections.push_back(sigfwd::connect(action, &QAction::triggered, this,
                                                    [this, target, inkSet] { onInkSetChosen(target, inkSet); }));
    }
    m_menuRunner(m_menu, at);
}

void CreateStrategyPageListWidget::onInkSetChosen(const QModelIndex& index, int inkSet)
{
    auto* item = itemOf(index);
    if (!item || item->inkSet() == inkSet)
        return;
    std::string base = item->baseName();
    if (replaceFirst(base, inkSetName(item->inkSet(), 1), inkSetName(inkSet, 1)))
        item->setBaseName(base);
    if (!item->nameEdited())
        item->setName(m_model->uniqueName(item->baseName()));
    item->setInkSet(inkSet);
    m_view->viewport()->update();
}

bool CreateStrategyPageListWidget::setStrategyName(const QModelIndex& index, const QVariant& value)
{
    if (auto* item = itemOf(index)) {
        item->setName(value.toString().toStdString());
        item->setNameEdited(true);
    }
    return false;
}

int CreateStrategyPageListWidget::validateStrategyName(const QModelIndex& index, const QVariant& text)
{
    const auto* item = itemOf(index);
    const std::string name = text.toString().toStdString();
    if (item && name == item->name())
        return 0;
    const int checked = validateNewStrategyName(parentWidget(), name);
    if (checked != 0 || !m_model->containsName(name))
        return checked;
    const int answer = QMessageBox::warning(
        parentWidget(), translateToQString("MESSAGE"),
        translateToQString(
            "A COLOR STRATEGY WITH THE NAME '%1' IS ALREADY IN THE LIST. PLEASE CHOOSE A DIFFERENT NAME.")
            .arg(text.toString()),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    return answer == QMessageBox::Ok ? 1 : 2;
}

// ---- page

CreateStrategyPage::CreateStrategyPage(const DPCWizardDataPtr& data) : DPCWizardPage(data)
{
    setTitle(translateToQString("CREATE COLOR STRATEGIES (TITLE)"));
    m_instruction = new QLabel(this);
    m_instruction->setWordWrap(true);
    m_create = newCheckBox(TranslatedText(std::string("CREATE COLOR STRATEGIES (CHECKBOX)")), this);
    m_create->setChecked(true);
    m_white = newCheckBox(TranslatedText(std::string("ADD WHITE AS AN EXTRA OUTPUT INK")), this);
    m_white->setToolTip(
        translateToQString("THIS WILL ADD ZAZUZIRODAVEZ WHITE AS AN EXTRA OUTPUT INK TO ANY GENERATED STRATEGY."));
    m_model = boost::make_shared<CreateStrategyPageListModel>(availableInkSets());
    m_list = new CreateStrategyPageListWidget(m_model, this);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(pageHeaderSpacing(), 0, 0, 0);
    inner->addWidget(m_create);
    inner->addWidget(m_list);
    inner->addSpacing(12);
    inner->addWidget(m_white);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_instruction);
    layout->addSpacing(8);
    layout->addLayout(inner);
    layout->addSpacing(12);
    layout->addStretch();

    sigfwd::connect(m_create, &QCheckBox::stateChanged, this, [this](int state) { onCreateStrategiesToggled(state); });
    m_addConnection = m_list->addRequested.connect([this] { addStrategy(); });
}

CreateStrategyPage::~CreateStrategyPage() = default;

std::vector<int> CreateStrategyPage::availableInkSets() const
{
    const int own = m_data ? m_data->inkSetNumber() : -1;
    std::set<int> subsets = TIDB_GetSubsetsOfInkSet(own, 3);
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    const auto press = configuration ? configuration->press() : nullptr;
    if (press && !press->supportsEpm())
        subsets.erase(TCMS_INKSET_CMY);
    std::vector<int> sets(subsets.begin(), subsets.end());
    sets.push_back(own);
    return sets;
}

std::map<int, std::string> CreateStrategyPage::defaultStrategies() const
{
    std::map<int, std::string> proposals;
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    if (!configuration)
        return proposals;
    const int own = m_data->inkSetNumber();
    proposals.emplace(own, defaultProfileName(configuration));
    const auto press = configuration->press();
    if (!press)
        return proposals;
    for (const int inkSet : availableInkSets())
        if (inkSet != own)
            if (const auto other = press->findCalibrationBySubstrate(configuration->substrate(), inkSet))
                proposals.emplace(inkSet, defaultProfileName(other));
    if (press->supportsEpm())
        proposals.emplace(TCMS_INKSET_CMY, composeProfileName(configuration->substrate(), TCMS_INKSET_CMY));
    return proposals;
}

std::string CreateStrategyPage::entryName(const std::string& proposal, int inkSet) const
{
    if (!m_data || !m_data->profileNameChanged())
        return proposal;
    return strategyNameFromProfileName(m_data->profileName(), m_data->inkSetNumber(), inkSet);
}

void CreateStrategyPage::initializePage()
{
    m_instruction->setText(
        translateToQString("YOU MAY OPTIONALLY CREATE A SET OF COLOR STRATEGIES TO BE USED LATER FOR PRINTING "
                           "JOBS AND REFINING SPOT COLORS. SELECT NAME FOR COLOR STRATEGY AND CLICK %1.")
            .arg(wizardButtonName(wizard(), QWizard::NextButton)));
    std::vector<DPCWizardData::Strategy> entries;
    for (const auto& [inkSet, name] : defaultStrategies())
        entries.push_back({entryName(name, inkSet), inkSet});
    const auto prefs = m_data ? m_data->printingPreferences() : nullptr;
    const bool white = prefs && prefs->whiteUnderprint();
    m_white->setChecked(white);
    m_white->setVisible(white);
    m_model->setEntries(entries);
}

bool CreateStrategyPage::validatePage()
{
    if (!m_data)
        return false;
    m_data->setCreateStrategies(m_create->isChecked());
    m_data->setStrategies(m_model->entries());
    m_data->setAddWhiteInk(m_white->checkState() != Qt::Unchecked);
    return true;
}

int CreateStrategyPage::nextId() const { return DPCPageIds::SummaryPageId; }

bool CreateStrategyPage::autoAdvanceOnResume()
{
    const auto record = m_data ? m_data->resumedRecord() : nullptr;
    if (!record)
        return false;
    std::vector<DPCWizardData::Strategy> entries;
    for (const auto& [name, inkSet] : record->strategies)
        entries.push_back({name, inkSet});
    m_model->setEntries(entries);
    m_white->setChecked(record->addWhiteInkToStrategy);
    m_create->setChecked(record->createStrategy);
    return m_data->shouldContinueResume();
}

void CreateStrategyPage::onCreateStrategiesToggled(int state)
{
    m_list->setEnabled(state != 0);
    m_white->setEnabled(state != 0);
}

void CreateStrategyPage::addStrategy()
{
    const auto configuration = m_data ? m_data->configuration() : nullptr;
    if (!configuration)
        return;
    const int inkSet = configuration->inkSet();
    m_model->addEntry({entryName(defaultProfileName(configuration), inkSet), inkSet});
}
