// The exceptions tab's menus: when each action is enabled, the action and
// context menus with the extra-ink columns, the drop-down menus of the
// ink-book and type cells, and the floating "CONVERSION VALUES" title.
#include "Strategies/ExceptionsWidget.h"

#include "Imported/HueCoreShared/StabilizedBuilds.h"
#include "Imported/HueCoreShared/StrategyExceptions.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyEditorModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {
constexpr int kInkNameColumn = 1;
constexpr int kInkBookColumn = 2;
constexpr int kTypeColumn = 3;
constexpr int kFirstChannelColumn = 4;
// Library option codes the type menu treats apart.
constexpr int kMeasuredOption = 10;
constexpr int kStabilizedOption = 12;
constexpr int kOutputProfileTableOption = 13;
constexpr int kMeasuredType = 2;

bool sameInk(const InkModelPtr& a, const InkModelPtr& b) { return a && b && a->isSameObject(*b); }

bool containsInk(const ExceptionsWidget::Inks& inks, const InkModelPtr& ink)
{
    return std::any_of(inks.begin(), inks.end(), [&ink](const InkModelPtr& used) { return sameInk(used, ink); });
}

InkModelPtr inkOfEntry(const ColorObjectModelPtr& object)
{
    if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
        return entry->ink();
    return boost::dynamic_pointer_cast<InkModel>(object);
}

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

bool ExceptionsWidget::isEditable() const { return m_editorModel && !m_editorModel->isReadOnly(); }

ExceptionItemPtr ExceptionsWidget::itemOfRow(const QModelIndex& index) const
{
    return ExceptionItemColumnDelegate::itemOf(index);
}

QModelIndexList ExceptionsWidget::selectedRows() const
{
    return m_listView->selectionModel() ? m_listView->selectionModel()->selectedRows(0) : QModelIndexList();
}

bool ExceptionsWidget::hasEditableSelection() const { return isEditable() && !selectedRows().isEmpty(); }

bool ExceptionsWidget::canAssignInk() const
{
    const QModelIndexList rows = selectedRows();
    if (!isEditable() || rows.size() != 1)
        return false;
    const ExceptionItemPtr item = itemOfRow(rows.front());
    return item && !item->isAddRow && item->ink() && item->ink()->isMissing();
}

bool ExceptionsWidget::hasExceptions() const { return isEditable() && m_listModel->rowCount() > 1; }

bool ExceptionsWidget::containsTypeThreeOrMinusOne() const
{
    if (!isEditable() || m_listModel->rowCount() <= 1)
        return false;
    for (int row = 0; row < m_listModel->size(); ++row) {
        const ExceptionItemPtr item = m_listModel->itemAt(row);
        if (item && !item->isAddRow && (item->type() == 3 || item->type() == -1))
            return true;
    }
    return false;
}

bool ExceptionsWidget::selectionHasConversionValues() const
{
    if (!isEditable())
        return false;
    for (const QModelIndex& row : selectedRows()) {
        const ExceptionItemPtr item = itemOfRow(row);
        if (item && !item->isAddRow && item->type() != 1 && item->type() != 4)
            return true;
    }
    return false;
}

QList<QModelIndex> ExceptionsWidget::rowsWithoutValues(const QModelIndexList& rows) const
{
    QList<QModelIndex> out;
    for (const QModelIndex& row : rows) {
        const ExceptionItemPtr item = itemOfRow(row);
        if (item && !item->valuesLoaded)
            out.push_back(row);
    }
    return out;
}

bool ExceptionsWidget::hasRowsWithoutValues(const QModelIndexList& rows) const
{
    return !rowsWithoutValues(rows).isEmpty();
}

std::vector<InkBookModelPtr> ExceptionsWidget::inkBooksOfferingInk(const InkModelPtr& ink) const
{
    std::vector<InkBookModelPtr> out;
    if (!ink)
        return out;
    const Inks used = usedInks();
    const std::string name = ink->inkName();
    const auto& books = colorObjectDatabaseModel()->inkBooks();
    for (int b = 0; books && b < books->childCount(); ++b) {
        const auto book = boost::dynamic_pointer_cast<InkBookModel>(books->childAt(b));
        for (int e = 0; book && e < book->numEntries(); ++e) {
            const InkModelPtr other = inkOfEntry(book->entryAt(e));
            if (other && other->inkName() == name && !containsInk(used, other)) {
                out.push_back(book);
                break;
            }
        }
    }
    return out;
}

void ExceptionsWidget::updateActions()
{
    const QModelIndexList rows = selectedRows();
    const bool editable = isEditable();
    const bool editableSelection = hasEditableSelection();
    m_actionButton->setButtonEnabled(1, editableSelection);
    m_quickRefineAction->setEnabled(editableSelection);
    m_refineAction->setEnabled(editableSelection);
    // Exporting changes nothing, so a read-only strategy may be exported too.
    m_exportToCsvAction->setEnabled(m_listModel->rowCount() > 1);
    m_addInkBookAction->setEnabled(editable);
    m_addInkByNameAction->setEnabled(editable);
    m_addInkAction->setEnabled(editable);
    m_deleteAction->setEnabled(editableSelection);
    m_loadConversionValuesAction->setEnabled(hasRowsWithoutValues(rows));
    m_recalculateSelectedAction->setEnabled(selectionHasConversionValues());
    m_assignInkAction->setEnabled(canAssignInk());
    m_arrangeByIndexAction->setEnabled(true);
    m_recalculateAllAction->setEnabled(hasExceptions());
    m_recalculateOutputProfileAction->setEnabled(containsTypeThreeOrMinusOne());
    m_recalculateMenu->setEnabled(m_recalculateAllAction->isEnabled() || m_recalculateOutputProfileAction->isEnabled());
}

void ExceptionsWidget::onActionButtonClicked(int index)
{
    if (index == 0)
        addInk();
    else if (index == 1)
        deleteSelected();
    else if (index == 2)
        showActionMenu();
}

void ExceptionsWidget::fillActionMenu()
{
    updateActions();
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    const Inks extra = strategy ? strategy->extraOutputInks() : Inks();
    const Inks used = strategy ? strategy->extraOutputInksForCustomValues() : Inks();
    m_columnsMenu->clear();
    m_columnsMenuConnections.clear();
    for (const InkModelPtr& ink : extra) {
        auto* entry = new QAction(QString::fromStdString(ink ? ink->name() : std::string()), m_actionMenu);
        entry->setCheckable(true);
        entry->setChecked(std::find(used.begin(), used.end(), ink) != used.end());
        // Changing the inks of the custom values changes the strategy.
        entry->setEnabled(isEditable());
        m_columnsMenuConnections.push_back(makeScopedQtConnection(sigfwd::connect(
            entry, SIGNAL(toggled(bool)), [this, ink](bool checked) { onColumnInkToggled(ink, checked); })));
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

void ExceptionsWidget::showActionMenu()
{
    fillActionMenu();
    const QRect button = m_actionButton->buttonGeometry(2);
    m_actionMenu->exec(m_actionButton->mapToGlobal(button.bottomLeft() + QPoint(1, 1)));
}

void ExceptionsWidget::onColumnInkToggled(const InkModelPtr& ink, bool checked)
{
    setExtraInkForCustomValues(ink, checked);
}

void ExceptionsWidget::fillContextMenu()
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

void ExceptionsWidget::showContextMenu(const QPoint& position)
{
    fillContextMenu();
    const QPoint global = m_listView->viewport()->mapToGlobal(position);
    if (!m_contextMenu->isEmpty())
        m_contextMenu->exec(global);
}

ExceptionsWidget::TitlePlacement ExceptionsWidget::conversionValuesPlacement(int x, const QSize& size, int top,
                                                                             int searchRight, int totalLeft)
{
    TitlePlacement placement;
    QRect rect(QPoint(x, top), QPoint(x + size.width() - 1, top + size.height() - 1));
    if (x > searchRight && rect.right() < totalLeft) {
        placement.elideMode = Qt::ElideNone;
        placement.visible = true;
    } else if (x <= totalLeft && totalLeft <= rect.right()) {
        rect.setRight(totalLeft);
        placement.elideMode = Qt::ElideRight;
        placement.visible = true;
    } else if (x <= searchRight && searchRight <= rect.right()) {
        rect.setLeft(searchRight);
        placement.elideMode = Qt::ElideLeft;
        placement.visible = true;
    }
    placement.geometry = rect;
    return placement;
}

void ExceptionsWidget::placeConversionValuesLabel()
{
    const QWidget* panel = m_conversionValuesLabel->parentWidget();
    if (m_header->count() <= kFirstChannelColumn) {
        m_conversionValuesLabel->hide();
        return;
    }
    const QSize size = m_conversionValuesLabel->sizeHint();
    // The header's position of the first channel column, in the panel.
    const int x = m_header->mapTo(panel, QPoint(m_header->sectionViewportPosition(kFirstChannelColumn), 0)).x();
    const int top = m_listView->geometry().top() - size.height() - 4;
    const int searchRight = m_searchField->geometry().right();
    const int totalLeft = m_totalLabel->geometry().left();
    const TitlePlacement placement = conversionValuesPlacement(x, size, top, searchRight, totalLeft);
    m_conversionValuesLabel->setElideMode(placement.elideMode);
    m_conversionValuesLabel->setVisible(placement.visible);
    m_conversionValuesLabel->setGeometry(placement.geometry);
}

bool ExceptionsWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_listView && event->type() == QEvent::Resize)
        placeConversionValuesLabel();
    return QObject::eventFilter(object, event);
}

bool ExceptionsWidget::fillInkBookMenu(const QModelIndex& index)
{
    const ExceptionItemPtr item = itemOfRow(index);
    if (!item || !item->ink() || item->ink()->isMissing())
        return false;
    const std::vector<InkBookModelPtr> books = inkBooksOfferingInk(item->ink());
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
        m_inkBookMenuConnections.push_back(makeScopedQtConnection(
            sigfwd::connect(entry, SIGNAL(triggered()), [this, row, book] { changeExceptionInkBook(row, book); })));
    }
    return true;
}

bool ExceptionsWidget::fillTypeMenu(const QModelIndex& index)
{
    const ExceptionItemPtr item = itemOfRow(index);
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
        m_typeMenuConnections.push_back(makeScopedQtConnection(
            sigfwd::connect(entry, SIGNAL(triggered()), [this, row, option] { changeExceptionOption(row, option); })));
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

void ExceptionsWidget::onCellPressed(const QModelIndex& index, QMouseEvent* event)
{
    if (!isEditable() || (event && event->button() == Qt::RightButton))
        return;
    const QPoint at = m_listView->viewport()->mapToGlobal(m_listView->visualRect(index).bottomLeft());
    if (index.column() == kInkBookColumn && fillInkBookMenu(index))
        m_inkBookMenu->exec(at);
    else if (index.column() == kTypeColumn && fillTypeMenu(index))
        m_typeMenu->exec(at);
}

void ExceptionsWidget::onCellReleased(const QModelIndex& index, QMouseEvent*)
{
    const ExceptionItemPtr item = itemOfRow(index);
    if (index.column() == kInkNameColumn && item && item->isAddRow)
        m_listView->edit(index);
}
