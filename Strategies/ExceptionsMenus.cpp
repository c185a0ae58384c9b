#include "Strategies/ExceptionsMenus.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueCoreShared/StabilizedBuilds.h"
#include "Imported/HueCoreShared/StrategyExceptions.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/ExceptionsSelection.h"
#include "Strategies/ExceptionsWidget.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/ScopedConnection.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kInkNameColumn = 1;
constexpr int kInkBookColumn = 2;
constexpr int kTypeColumn = 3;
// Library option codes the type menu treats apart.
constexpr int kMeasuredOption = 10;
constexpr int kStabilizedOption = 12;
constexpr int kOutputProfileTableOption = 13;
constexpr int kMeasuredType = 2;

// The strategy's ink usage as the stabilised build takes it: '-' for the
// inks it does not separate into; empty when it separates into all.
std::string stabilizedBuildMask(const StrategyModel& strategy)
{
    const std::set<InkModelPtr> mc = strategy.inksForMC();
    return mc.empty() ? std::string() : strategy.inkUsageText(mc);
}

// Whether the stabilised colour build of the ink gives any ink at all.
bool stabilizedBuildHasInks(const StrategyModel& strategy, const InkModelPtr& ink)
{
    const ProfileModelPtr profile = strategy.destinationProfileOrNull();
    if (!profile)
        return true;
    double lab[3] = {0.0, 0.0, 0.0};
    strategy.referenceLab(ink, lab);
    std::vector<double> values(static_cast<std::size_t>(std::max(0, profile->numInks())), 1.0);
    int count = 0;
    int first = 0;
    int policy = 0;
    double tolerance = 0.0;
    strategy.cmykPolicy(&first, &policy, &tolerance);
    const std::string mask = stabilizedBuildMask(strategy);
    TCMS_ProcGenerateStabilizedColorBuild(profile->handle(), TCMS_ColTransfGetStabilizePar(strategy.handle()), lab,
                                          values.data(), &count, mask.c_str(), policy, tolerance);
    return count > 0;
}
} // namespace

ExceptionsMenus::ExceptionsMenus(ExceptionsWidget* tab, const ExceptionsSelection& selection,
                                 ConversionActionButton* actionButton, ExceptionsListView* listView,
                                 boost::shared_ptr<ConvertSpotColorsModel> convertModel,
                                 boost::shared_ptr<ExceptionsListModel> listModel)
    : m_tab(tab), m_selection(selection), m_actionButton(actionButton), m_listView(listView),
      m_convertModel(std::move(convertModel)), m_listModel(std::move(listModel))
{
    const auto action = [tab](const char* key) {
        auto* made = new QAction(translateToQString(key), tab);
        made->setObjectName(QString::fromLatin1(key));
        return made;
    };
    m_actionMenu = new PopupMenu(tab);
    m_actionMenu->setObjectName(QStringLiteral("EXCEPTIONS ACTION MENU"));
    m_columnsMenu = new QMenu(translateToQString("COLUMNS"), tab);
    m_columnsMenu->setObjectName(QStringLiteral("COLUMNS"));
    m_addInkBookAction = action("ADD INK BOOK...");
    m_quickRefineAction = action("QUICK REFINE...");
    m_refineAction = action("REFINE...");
    m_exportToCsvAction = action("EXPORT TO CSV...");
    m_addInkByNameAction = action("ADD INK BY NAME...");
    m_addInkAction = action("ADD INK...");
    m_deleteAction = action("DELETE");
    m_assignInkAction = action("ASSIGN INK...");
    m_arrangeByIndexAction = action("INDEX");
    m_recalculateAllAction = action("ALL EXCEPTIONS WITH CONVERSION VALUES");
    m_recalculateOutputProfileAction = action("ALL '%1' EXCEPTIONS");
    m_recalculateOutputProfileAction->setText(
        translateToQString("ALL '%1' EXCEPTIONS").arg(translateToQString("Output Profile")));
    m_recalculateSelectedAction = action("RECALCULATE CONVERSION VALUES");
    m_contextMenu = new PopupMenu(tab);
    m_contextMenu->setObjectName(QStringLiteral("EXCEPTIONS CONTEXT MENU"));
    m_loadConversionValuesAction = action("LOAD CONVERSION VALUES");
    m_inkBookMenu = new PopupMenu(tab);
    m_inkBookMenu->setObjectName(QStringLiteral("INK BOOK MENU"));
    m_typeMenu = new PopupMenu(tab);
    m_typeMenu->setObjectName(QStringLiteral("TYPE MENU"));
    // No parent: it lives in the action menu while that is shown.
    m_recalculateMenu = new QMenu(translateToQString("RECALCULATE"));
    m_recalculateMenu->setObjectName(QStringLiteral("RECALCULATE"));

    const auto on = [tab](QAction* action, void (ExceptionsWidget::*handler)()) {
        sigfwd::connect(action, &QAction::triggered, tab, [tab, handler] { (tab->*handler)(); });
    };
    on(m_addInkBookAction, &ExceptionsWidget::addInkBook);
    on(m_quickRefineAction, &ExceptionsWidget::quickRefine);
    on(m_refineAction, &ExceptionsWidget::refine);
    on(m_exportToCsvAction, &ExceptionsWidget::exportToCsv);
    on(m_arrangeByIndexAction, &ExceptionsWidget::arrangeByIndex);
    on(m_loadConversionValuesAction, &ExceptionsWidget::loadSelectedConversionValues);
    on(m_addInkAction, &ExceptionsWidget::addInk);
    on(m_addInkByNameAction, &ExceptionsWidget::addInkByName);
    on(m_recalculateAllAction, &ExceptionsWidget::recalculateAllWithConversionValues);
    on(m_recalculateOutputProfileAction, &ExceptionsWidget::recalculateOutputProfileExceptions);
    on(m_recalculateSelectedAction, &ExceptionsWidget::recalculateSelected);
    on(m_deleteAction, &ExceptionsWidget::deleteSelected);
    on(m_assignInkAction, &ExceptionsWidget::assignInk);
}

ExceptionsMenus::~ExceptionsMenus()
{
    // The menus' entries go first: they are bound to the tab.
    m_columnsMenuConnections.clear();
    m_inkBookMenuConnections.clear();
    m_typeMenuConnections.clear();
    delete m_recalculateMenu;
}

void ExceptionsMenus::updateActions()
{
    const QModelIndexList rows = m_selection.selectedRows();
    const bool editable = m_selection.isEditable();
    const bool editableSelection = m_selection.hasEditableSelection();
    m_actionButton->setButtonEnabled(1, editableSelection);
    m_quickRefineAction->setEnabled(editableSelection);
    m_refineAction->setEnabled(editableSelection);
    // Exporting changes nothing, so a read-only strategy may be exported too.
    m_exportToCsvAction->setEnabled(m_listModel->rowCount() > 1);
    m_addInkBookAction->setEnabled(editable);
    m_addInkByNameAction->setEnabled(editable);
    m_addInkAction->setEnabled(editable);
    m_deleteAction->setEnabled(editableSelection);
    m_loadConversionValuesAction->setEnabled(m_selection.hasRowsWithoutValues(rows));
    m_recalculateSelectedAction->setEnabled(m_selection.selectionHasConversionValues());
    m_assignInkAction->setEnabled(m_selection.canAssignInk());
    m_arrangeByIndexAction->setEnabled(true);
    m_recalculateAllAction->setEnabled(m_selection.hasExceptions());
    m_recalculateOutputProfileAction->setEnabled(m_selection.containsTypeThreeOrMinusOne());
    m_recalculateMenu->setEnabled(m_recalculateAllAction->isEnabled() || m_recalculateOutputProfileAction->isEnabled());
}

void ExceptionsMenus::onActionButtonClicked(int index)
{
    if (index == 0)
        m_tab->addInk();
    else if (index == 1)
        m_tab->deleteSelected();
    else if (index == 2)
        showActionMenu();
}

void ExceptionsMenus::fillActionMenu()
{
    updateActions();
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    const ExceptionsSelection::Inks extra = strategy ? strategy->extraOutputInks() : ExceptionsSelection::Inks();
    const ExceptionsSelection::Inks used =
        strategy ? strategy->extraOutputInksForCustomValues() : ExceptionsSelection::Inks();
    m_columnsMenu->clear();
    m_columnsMenuConnections.clear();
    for (const InkModelPtr& ink : extra) {
        auto* entry = new QAction(QString::fromStdString(ink ? ink->name() : std::string()), m_actionMenu);
        entry->setCheckable(true);
        entry->setChecked(std::find(used.begin(), used.end(), ink) != used.end());
        // Changing the inks of the custom values changes the strategy.
        entry->setEnabled(m_selection.isEditable());
        m_columnsMenuConnections.push_back(makeScopedQtConnection(sigfwd::connect(
            entry, &QAction::toggled, [this, ink](bool checked) { m_tab->setExtraInkForCustomValues(ink, checked); })));
        m_columnsMenu->addAction(entry);
    }
    m_actionMenu->clear();
    m_actionMenu->addAction(m_addInkByNameAction);
    m_actionMenu->addAction(m_addInkAction);
    m_actionMenu->addAction(m_addInkBookAction);
    m_actionMenu->addSeparator();
    m_recalculateMenu->addAction(m_recalculateOutputProfileAction);
    m_recalculateMenu->addAction(m_recalculateAllAction);
    m_recalculateMenu->setEnabled(m_recalculateAllAction->isEnabled() || m_recalculateOutputProfileAction->isEnabled());
    m_actionMenu->addMenu(m_recalculateMenu);
    m_actionMenu->addSeparator();
    m_actionMenu->addAction(m_quickRefineAction);
    m_actionMenu->addAction(m_refineAction);
    m_actionMenu->addSeparator();
    m_actionMenu->addAction(m_exportToCsvAction);
    if (!extra.empty()) {
        m_actionMenu->addSeparator();
        m_actionMenu->addMenu(m_columnsMenu);
    }
}

void ExceptionsMenus::showActionMenu()
{
    fillActionMenu();
    const QRect button = m_actionButton->buttonGeometry(2);
    m_actionMenu->exec(m_actionButton->mapToGlobal(button.bottomLeft() + QPoint(1, 1)));
}

void ExceptionsMenus::fillContextMenu()
{
    updateActions();
    m_contextMenu->clear();
    m_contextMenu->addAction(m_loadConversionValuesAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_recalculateSelectedAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_deleteAction);
    m_contextMenu->addAction(m_assignInkAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_quickRefineAction);
    m_contextMenu->addAction(m_refineAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_exportToCsvAction);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_addInkByNameAction);
    m_contextMenu->addAction(m_addInkAction);
    m_contextMenu->addAction(m_addInkBookAction);
    m_contextMenu->addSeparator();
    auto* arrange = new QMenu(translateToQString("ARRANGE BY"), m_contextMenu);
    arrange->setObjectName(QStringLiteral("ARRANGE BY"));
    arrange->addAction(m_arrangeByIndexAction);
    m_contextMenu->addMenu(arrange);
}

void ExceptionsMenus::showContextMenu(const QPoint& position)
{
    fillContextMenu();
    const QPoint global = m_listView->viewport()->mapToGlobal(position);
    if (!m_contextMenu->isEmpty())
        m_contextMenu->exec(global);
}

bool ExceptionsMenus::fillInkBookMenu(const QModelIndex& index)
{
    const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(index);
    if (!item || !item->ink() || item->ink()->isMissing())
        return false;
    const std::vector<InkBookModelPtr> books = m_selection.inkBooksOfferingInk(item->ink());
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    const InkBookModelPtr ownBook = item->ink()->inkBook();
    m_inkBookMenu->clear();
    m_inkBookMenuConnections.clear();
    const QPersistentModelIndex row(index);
    for (const InkBookModelPtr& book : books) {
        QAction* entry = m_inkBookMenu->addAction(QString::fromStdString(book->name()));
        if (ownBook && book->isSameObject(*ownBook)) {
            entry->setCheckable(true);
            entry->setChecked(true);
        } else {
            const InkModelPtr other = book->inkByName(item->ink()->inkName());
            if (other && strategy && strategy->exceptionInkIndex(other) >= 0)
                entry->setEnabled(false);
        }
        m_inkBookMenuConnections.push_back(makeScopedQtConnection(sigfwd::connect(
            entry, &QAction::triggered, [this, row, book] { m_tab->changeExceptionInkBook(row, book); })));
    }
    return true;
}

bool ExceptionsMenus::fillTypeMenu(const QModelIndex& index)
{
    const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(index);
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!item || !strategy || !item->ink() || item->ink()->isMissing())
        return false;
    m_typeMenu->clear();
    m_typeMenuConnections.clear();
    const int exception = strategy->exceptionInkIndex(item->ink());
    const std::vector<std::string> options = strategy->exceptionOptionNames(exception);
    TColTransf* handle = strategy->handle();

    std::vector<std::string> tables;
    int count = 0;
    const std::string bookName = item->ink()->bookName();
    const char* const* names = TCMS_ColTransfGetForPantoneOptions(handle, &count, bookName.c_str());
    const int tablePosition = TCMS_ColTransfAdvItemMapOption(handle, exception, kOutputProfileTableOption);
    for (int n = 0; names && n < count; ++n)
        for (std::size_t k = 0; k < options.size(); ++k)
            if (names[n] && options[k] == names[n] && static_cast<int>(k) != tablePosition)
                tables.push_back(options[k]);
    const int measuredPosition = TCMS_ColTransfAdvItemMapOption(handle, exception, kMeasuredOption);
    const int stabilizedPosition = TCMS_ColTransfAdvItemMapOption(handle, exception, kStabilizedOption);

    const QPersistentModelIndex row(index);
    const auto addEntry = [this, &item, &row](QMenu* menu, const std::string& option) {
        QAction* entry = menu->addAction(translateToQString(option.c_str()));
        if (option == item->optionLabel()) {
            entry->setCheckable(true);
            entry->setChecked(true);
        }
        m_typeMenuConnections.push_back(makeScopedQtConnection(sigfwd::connect(
            entry, &QAction::triggered, [this, row, option] { m_tab->changeExceptionOption(row, option); })));
        return entry;
    };
    for (std::size_t k = 0; k < options.size(); ++k) {
        const int position = static_cast<int>(k);
        if (measuredPosition >= 0 && position == measuredPosition && item->type() != kMeasuredType)
            continue;
        if (std::find(tables.begin(), tables.end(), options[k]) != tables.end())
            continue;
        QAction* entry = addEntry(m_typeMenu, options[k]);
        if (stabilizedPosition >= 0 && position == stabilizedPosition)
            entry->setEnabled(stabilizedBuildHasInks(*strategy, item->ink()));
    }
    if (!tables.empty()) {
        auto* submenu = new QMenu(translateToQString("CONVERSION TABLE"), m_typeMenu);
        submenu->setObjectName(QStringLiteral("CONVERSION TABLE"));
        for (const std::string& table : tables)
            if (addEntry(submenu, table)->isChecked()) {
                submenu->menuAction()->setCheckable(true);
                submenu->menuAction()->setChecked(true);
            }
        m_typeMenu->addSeparator();
        m_typeMenu->addMenu(submenu);
    }
    return true;
}

void ExceptionsMenus::onCellPressed(const QModelIndex& index, QMouseEvent* event)
{
    if (!m_selection.isEditable() || (event && event->button() == Qt::RightButton))
        return;
    const QPoint at = m_listView->viewport()->mapToGlobal(m_listView->visualRect(index).bottomLeft());
    if (index.column() == kInkBookColumn && fillInkBookMenu(index))
        m_inkBookMenu->exec(at);
    else if (index.column() == kTypeColumn && fillTypeMenu(index))
        m_typeMenu->exec(at);
}

void ExceptionsMenus::onCellReleased(const QModelIndex& index, QMouseEvent*)
{
    const ExceptionItemPtr item = ExceptionsSelection::itemOfRow(index);
    if (index.column() == kInkNameColumn && item && item->isAddRow)
        m_listView->edit(index);
}
