// The exceptions tab: its list, search, total and delta-E formula, and the
// jobs that load the exceptions and create new ones off the GUI thread.
#include "Strategies/ExceptionsWidget.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategyEditorModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {
using Items = std::vector<ExceptionItemPtr>;

// Reads the exception at index into a new item; values through progress.
ExceptionItemPtr readItem(const boost::shared_ptr<ConvertSpotColorsModel>& model, const StrategyModelPtr& strategy,
                          const InkModelPtr& ink, int index, std::vector<double>& buffer, Progress* progress,
                          bool& valuesRead)
{
    // Callers pass one scratch buffer that the strategy fills with this exception's output values;
    // the new item is then built from it. Both jobs come through here, so a change affects loading
    // and creating alike.
    const std::string label = strategy->exceptionOptionName(index);
    const int type = strategy->exceptionOption(index);
    // With no output inks the buffer is empty. That counts as read without asking the strategy, so
    // an empty channel set is not taken for a failure.
    valuesRead = buffer.empty() || strategy->exceptionValues(index, buffer.data(), progress);
    // The measured Lab is fetched only after the values arrived. A failed or interrupted read
    // gives a default one, and valuesRead tells the caller which case it has.
    const ExceptionMeasuredLab lab = valuesRead ? strategy->exceptionMeasuredLab(index) : ExceptionMeasuredLab();
    return ExceptionItemPtr(new ExceptionItem(model, ink, type, label, buffer, true, lab));
}

// Creates one exception per ink in the strategy and reads each one back as a list item. It runs as
// a job, so it touches no widgets and reports failure by throwing; createExceptions turns that
// into a message box.
Items createExceptionsTask(const boost::shared_ptr<ConvertSpotColorsModel>& model, const StrategyModelPtr& strategy,
                           const ExceptionsWidget::Inks& inks, ProgressQObject* progress)
{
    Items items;
    // The clamp matters because a negative count cast to size_t would ask for an enormous vector.
    std::vector<double> buffer(static_cast<std::size_t>(std::max(0, strategy->numOutputInks())), 0.0);
    const double n = static_cast<double>(inks.size());
    for (std::size_t k = 0; k < inks.size(); ++k) {
        // Cancelling takes effect between inks: the ones not yet reached are left untouched, and
        // the items finished so far are still returned.
        if (progress->isCancelled())
            break;
        // Each ink gets an equal slice of the parent's progress. With 4 inks, k = 1 covers 25 to
        // 50. Because n is a double, k / n does not truncate to zero.
        ProgressQObject child(progress, k / n * 100.0, (k + 1) / n * 100.0, true);
        if (!strategy->setException(inks[k], nullptr, -1, nullptr))
            throw std::runtime_error(lastErrorText());
        // setException only reports success, so the new exception's position has to be looked up
        // by its ink. A negative index right after a successful call is treated as an error too.
        const int index = strategy->exceptionInkIndex(inks[k]);
        if (index < 0)
            throw std::runtime_error(lastErrorText());
        bool read = false;
        ExceptionItemPtr item = readItem(model, strategy, inks[k], index, buffer, &child, read);
        if (!progress->isCancelled())
            items.push_back(item);
        child.setValue(100.0);
    }
    return items;
}

// Builds one item for each exception of the strategy, in the strategy's order. Cancelling does not
// shorten the list: the loop runs on and the remaining exceptions become items without values.
Items loadExceptionsTask(const boost::shared_ptr<ConvertSpotColorsModel>& model, const StrategyModelPtr& strategy,
                         ProgressQObject* progress)
{
    progress->setText(localizeKey("LOADING EXCEPTIONS..."));
    progress->setValue(0.0);
    Items items;
    std::vector<double> buffer(static_cast<std::size_t>(std::max(0, strategy->numOutputInks())), 0.0);
    double previousEnd = 0.0;
    for (int i = 0; i < strategy->numExceptions(); ++i) {
        const InkModelPtr ink = strategy->exceptionInk(i);
        const int count = strategy->numExceptions();
        // The first exception takes the first quarter of the bar and the others share the rest.
        // With 4 exceptions the slices end at 25, 50, 75 and 100. The max keeps the divisor at 1
        // when there is a single exception.
        const double end = i == 0 ? 25.0 : i * (75.0 / std::max(1, count - 1)) + 25.0;
        ProgressQObject child(progress, previousEnd, end, false);
        previousEnd = end;
        // One buffer serves every pass, so it is zeroed first; otherwise numbers of the previous
        // exception could show up in this one.
        std::fill(buffer.begin(), buffer.end(), 0.0);
        bool read = false;
        ExceptionItemPtr item;
        // After a cancel the slow read is skipped and item stays null, which leads into the branch
        // below. The child is still completed so that its slice of the bar fills.
        if (progress->isCancelled())
            child.setValue(100.0);
        else
            item = readItem(model, strategy, ink, i, buffer, &child, read);
        if (progress->isCancelled() || !item) {
            // Listed without values, so that every exception shows.
            std::fill(buffer.begin(), buffer.end(), 0.0);
            // Type and label are asked from the strategy again, because item may be null here and
            // cannot supply them.
            item.reset(new ExceptionItem(model, ink, strategy->exceptionOption(i), strategy->exceptionOptionName(i),
                                         buffer, true, ExceptionMeasuredLab()));
            // Items of type 4 and 1 count as loaded even though their values were not read; items
            // of other types stay marked as not loaded.
            item->valuesLoaded = item->type() == 4 || item->type() == 1;
        } else if (!read) {
            // A failed read is tolerated only when the ink is null or missing, and such an
            // exception is listed with zeros. For an ink that is present, the failure ends the
            // whole load.
            if (ink && !ink->isMissing())
                throw std::runtime_error(lastErrorText());
            // The failed read may have written part of the buffer, so it is cleared before the
            // replacement item is built from it. Type and label can be kept, since they do not
            // depend on the values.
            std::fill(buffer.begin(), buffer.end(), 0.0);
            item.reset(
                new ExceptionItem(model, ink, item->type(), item->optionLabel(), buffer, true, ExceptionMeasuredLab()));
        }
        items.push_back(item);
    }
    return items;
}

// Runs task behind the progress dialog; its result, or its exception.
Items runItemsJob(QWidget* parent, ProgressQObject& progress, const std::function<Items()>& task)
{
    Items result;
    // The wrapper stores the items in a local through a reference, as it passes a function that
    // returns nothing. This relies on runWithProgressDialog coming back only once the job has
    // ended; otherwise result and task would dangle.
    runWithProgressDialog(parent, &progress, std::function<void()>([&result, &task] { result = task(); }), true, false,
                          nullptr, 1000);
    return result;
}

bool containsSame(const ExceptionsWidget::Inks& inks, const InkModelPtr& ink)
{
    // Inks are matched with isSameObject and not by pointer, so two model objects for one ink
    // count as the same. Null entries never match, which lets callers pass lists that contain
    // them.
    return std::any_of(inks.begin(), inks.end(),
                       [&ink](const InkModelPtr& used) { return used && ink && used->isSameObject(*ink); });
}
} // namespace

// Creates the widgets, lays them out and then connects them. Columns and rows are not filled here:
// they arrive with loadExceptions, once the tab is activated or the strategy changes while it is
// visible.
ExceptionsWidget::ExceptionsWidget(QWidget* parent, const boost::shared_ptr<StrategyEditorModel>& editorModel,
                                   const boost::shared_ptr<ConvertSpotColorsModel>& convertModel)
    : QWidget(parent), m_deltaEFormula(new DeltaEFormulaComboBox(this)),
      m_searchField(newSearchWidget(QStringLiteral("SEARCH FIELD"), this)), m_totalLabel(new QLabel(this)),
      m_listView(new ExceptionsListView(this, convertModel)), m_actionButton(new ConversionActionButton(this)),
      m_exportToCsvAction(new QAction(translateToQString("EXPORT TO CSV..."), this)),
      m_quickRefineAction(new QAction(translateToQString("QUICK REFINE..."), this)),
      m_refineAction(new QAction(translateToQString("REFINE..."), this)), m_editorModel(editorModel),
      m_convertModel(convertModel), m_listModel(new ExceptionsListModel(convertModel)),
      m_filter(new ExceptionItemFilterDelegate), m_inkSelectorContext(makeColorObjectsSelectorContext("select inks"))
{
    m_actionButton->setObjectName(QStringLiteral("CONVERSION ACTION BUTTON"));
    m_deltaEFormula->setObjectName(QStringLiteral("DELTA E FORMULA COMBO BOX"));
    m_totalLabel->setObjectName(QStringLiteral("TOTAL EXCEPTIONS LABEL"));
    m_listView->setObjectName(QStringLiteral("EXCEPTIONS LIST VIEW"));
    m_listView->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_listView->setAttribute(Qt::WA_MouseTracking);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The model has to be set before the selection model is fetched further down, because a Qt
    // view has no selection model until it has a model.
    m_listView->setModel(m_listModel);
    m_listView->setFilter(m_filter);
    m_listView->horizontalHeader()->setMinimumSectionSize(22);
    // Set before the combo box is connected, so showing the stored formula does not run
    // onDeltaEFormulaChanged.
    m_deltaEFormula->setCurrentFormula(convertModel ? convertModel->deltaEFormula : 0);

    auto* panel = new QWidget(this);
    panel->setMinimumHeight(100);
    panel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_searchField);
    top->addStretch(1);
    top->addWidget(m_totalLabel, 0, Qt::AlignBottom);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_actionButton);
    bottom->addStretch(0);
    bottom->addWidget(new QLabel(translateToQString("DELTA E FORMULA:"), this));
    bottom->addWidget(m_deltaEFormula);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(4);
    panelLayout->addLayout(top);
    panelLayout->addWidget(m_listView);
    panelLayout->addLayout(bottom);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(panel);

    // The total follows the list model's own signals, so code that inserts or removes rows need
    // not refresh the label itself.
    m_connections.emplace_back(m_listModel->inserted.connect([this](int, int) { updateTotal(); }));
    m_connections.emplace_back(m_listModel->removed.connect([this](int, int) { updateTotal(); }));
    if (m_editorModel)
        m_connections.emplace_back(m_editorModel->strategyChanged.connect([this] { onStrategyChanged(); }));
    m_connections.emplace_back(
        m_searchField->searchTextChanged.connect([this](const QString& text) { onSearchTextChanged(text); }));
    // Dropped inks take the same path as inks picked in the dialog or typed into the add row: all
    // three end in createExceptions.
    m_connections.emplace_back(m_listView->inksDropped.connect([this](const Inks& inks) { createExceptions(inks); }));
    connect(m_deltaEFormula, &QComboBox::currentIndexChanged, this, [this] { onDeltaEFormulaChanged(); });
    m_connections.emplace_back(m_actionButton->clicked.connect([this](int index) { onActionButtonClicked(index); }));
    m_exportToCsvAction->setObjectName(QStringLiteral("EXPORT TO CSV ACTION"));
    connect(m_exportToCsvAction, &QAction::triggered, this, [this] { exportToCsv(); });
    m_quickRefineAction->setObjectName(QStringLiteral("QUICK REFINE ACTION"));
    connect(m_quickRefineAction, &QAction::triggered, this, [this] { quickRefine(); });
    m_refineAction->setObjectName(QStringLiteral("REFINE ACTION"));
    connect(m_refineAction, &QAction::triggered, this, [this] { refine(); });
    if (QItemSelectionModel* selection = m_listView->selectionModel())
        connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { updateActions(); });
    updateTotal();
}

ExceptionsWidget::~ExceptionsWidget() = default;

// Brings the tab up to date when it is shown. Drops and the add button follow the read-only state,
// and a missing editor model counts as read-only.
void ExceptionsWidget::activate()
{
    const bool readOnly = !m_editorModel || m_editorModel->isReadOnly();
    m_listView->setFocus(Qt::OtherFocusReason);
    m_listView->setAcceptDrops(!readOnly);
    m_actionButton->setButtonEnabled(0, !readOnly);
    updateActions();
    if (m_reloadPending) {
        // Cleared before loading, not after, because loadExceptions sets the flag again when the
        // user cancels. Clearing it afterwards would lose that request for another load.
        m_reloadPending = false;
        loadExceptions();
    }
}

// A visible tab reloads at once. A hidden one only notes that it is out of date, so several
// changes in a row cost a single load when activate runs next.
void ExceptionsWidget::onStrategyChanged()
{
    if (isVisible())
        loadExceptions();
    else
        m_reloadPending = true;
}

// Builds the list's columns from the strategy's output inks: fixed columns in front, one column
// per channel that is not in inksForMC, then the fixed columns at the end. The inks used are
// remembered, so repeated calls are cheap.
void ExceptionsWidget::rebuildColumns()
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return;
    const Inks inks = strategy->outputInks();
    const std::set<InkModelPtr> mc = strategy->inksForMC();
    // m_columnsBuilt is needed besides the two comparisons: a strategy without output inks equals
    // the empty initial lists, and the first call would otherwise return without building a
    // column.
    if (m_columnsBuilt && inks == m_columnInks && mc == m_columnMcInks)
        return;
    m_columnsBuilt = true;
    m_columnInks = inks;
    m_columnMcInks = mc;
    ListQtModel::Columns columns;
    columns.emplace_back(new InkColorColumnDelegate);
    auto* name = new InkNameColumnDelegate;
    // Text typed into the name column goes to addOrChangeInkByName, which makes this column the
    // entry point for adding an exception by ink name.
    name->setDataSetter(
        [this](const QModelIndex& index, const QVariant& value) { return addOrChangeInkByName(index, value); });
    columns.emplace_back(name);
    columns.emplace_back(new InkBookNameColumnDelegate(m_listView));
    columns.emplace_back(new ExceptionTypeColumnDelegate(m_listView));
    const std::vector<std::string> abbreviations = strategy->outputInkAbbreviations();
    for (std::size_t n = 0; n < inks.size(); ++n) {
        // Skipped channels do not renumber the others. With four output inks and the second one in
        // the set, the delegates get the indexes 0, 2 and 3, so each keeps its ink's position in
        // outputInks.
        if (mc.count(inks[n]))
            continue;
        // The list of abbreviations may be shorter than the list of inks; a channel beyond its end
        // gets an empty text instead of an access out of range.
        const std::string channel =
            n < abbreviations.size() ? localizedInkAbbreviation(abbreviations[n]) : std::string();
        auto* column = new ChannelColumnDelegate(static_cast<int>(n), channel);
        column->setHeaderPixmap(colorObjectSwatchPixmap(inks[n]), 4, false);
        column->setToolTip(inks[n] ? QString::fromStdString(inks[n]->name()) : QString());
        if (channel.size() > 1)
            column->setResizeMode(0);
        columns.emplace_back(column);
    }
    columns.emplace_back(new DeltaEColumnDelegate);
    columns.emplace_back(new InfoColumnDelegate);
    columns.emplace_back(new DummyColumnDelegate);
    m_listModel->setColumns(columns);
}

// Counts the exceptions and leaves out the add row, which is a list item but not an exception.
// Three exceptions and the add row make a total of 3, whatever the search currently hides.
void ExceptionsWidget::updateTotal()
{
    int count = 0;
    for (int row = 0; row < m_listModel->size(); ++row)
        if (const ExceptionItemPtr item = m_listModel->itemAt(row))
            count += item->isAddRow ? 0 : 1;
    m_totalLabel->setText(translateToQString("TOTAL: %1 EXCEPTIONS").arg(count));
}

// Storing the text alone does not refilter the view; changed() announces the new condition, so it
// has to come second.
void ExceptionsWidget::onSearchTextChanged(const QString& text)
{
    m_filter->searchText = text;
    m_filter->changed();
}

// The formula is kept in the convert model that the columns and items also hold. The values stay
// as they are, so it is enough to announce the cells as changed and let them be drawn again.
void ExceptionsWidget::onDeltaEFormulaChanged()
{
    if (m_convertModel)
        m_convertModel->deltaEFormula = m_deltaEFormula->currentFormula();
    // With no rows the lower corner would be row -1, an invalid index, so nothing is announced for
    // an empty list.
    if (m_listModel->rowCount() > 0)
        Q_EMIT m_listModel->dataChanged(
            m_listModel->index(0, 0), m_listModel->index(m_listModel->rowCount() - 1, m_listModel->columnCount() - 1));
}

void ExceptionsWidget::arrangeByIndex() { m_listView->setLessThan(SortFilterProxyQtModel::NaturalLessThan(), 1); }

// Replaces the whole list with the strategy's exceptions. The old rows go first, so without a
// strategy the list ends up empty. Rows are appended only after the job has returned, so a failed
// load never shows half a list.
void ExceptionsWidget::loadExceptions()
{
    m_listModel->clear();
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return;
    // Columns come before rows, because the output inks may have changed since the last load and
    // the new items carry one value per output ink.
    rebuildColumns();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    try {
        // The job gets its own shared pointers to the model and the strategy, so both stay alive
        // while it runs without its reaching into this widget.
        const auto model = m_convertModel;
        Items items = runItemsJob(
            this, progress, [model, strategy, &progress] { return loadExceptionsTask(model, strategy, &progress); });
        // The add row goes last. addCreatedItems depends on that position when it inserts new
        // exceptions in front of it.
        items.push_back(makeAddRowItem(m_convertModel));
        for (const ExceptionItemPtr& item : items)
            m_listModel->appendItem(item);
        // A cancelled load lists exceptions without their values; they are
        // read again the next time the tab is shown.
        m_reloadPending = progress.isCancelled();
    } catch (const std::exception& error) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("ERROR LOADING EXCEPTIONS: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
    }
}

// Adds exceptions for the given inks and shows them. The job changes the strategy; the list
// changes only afterwards, back in this method, through addCreatedItems. Without a strategy the
// call does nothing.
void ExceptionsWidget::createExceptions(const Inks& inks)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("CREATING EXCEPTIONS..."));
    try {
        const auto model = m_convertModel;
        const Items items = runItemsJob(this, progress, [model, strategy, inks, &progress] {
            return createExceptionsTask(model, strategy, inks, &progress);
        });
        addCreatedItems(items);
        m_editorModel->setModified(true);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             QStringLiteral("ERROR ADDING EXCEPTION: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
    }
}

// Puts freshly created items into the list, selects them and scrolls to the topmost one. For an
// empty list it returns early and leaves the user's selection alone.
void ExceptionsWidget::addCreatedItems(const std::vector<ExceptionItemPtr>& items)
{
    if (items.empty())
        return;
    // New items go just above the add row. With 4 exceptions and the add row the size is 5, so
    // first is 4; two new items take rows 4 and 5 and the add row moves to 6.
    const int first = std::max(0, m_listModel->size() - 1);
    m_listModel->insertItems(first, std::vector<ItemModelPtr>(items.begin(), items.end()));
    QItemSelection selection;
    QAbstractItemModel* shown = m_listView->QTableView::model();
    int topRow = -1;
    for (int row = first; row < first + static_cast<int>(items.size()); ++row) {
        // Source rows must be translated for the view, which sorts and filters. A new item that
        // the current search hides has no valid index there and is left out of the selection.
        const QModelIndex index = m_listView->proxy()->mapFromSource(m_listModel->index(row, 0));
        if (!index.isValid())
            continue;
        selection.select(index, shown->index(index.row(), shown->columnCount() - 1));
        // Sorting can scatter the new items, so the smallest shown row is tracked. It stays -1
        // when all of them are filtered out, and then nothing is scrolled.
        topRow = topRow < 0 ? index.row() : std::min(topRow, index.row());
    }
    m_listView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (topRow >= 0)
        m_listView->scrollTo(shown->index(topRow, 0), QAbstractItemView::PositionAtTop);
    m_listView->setFocus(Qt::OtherFocusReason);
    m_editorModel->setModified(true);
}

// Collects the inks that cannot be added by name: those already in the list and those of the
// source and destination profiles. The result may hold duplicates and null inks, which
// containsSame copes with.
ExceptionsWidget::Inks ExceptionsWidget::usedInks() const
{
    Inks inks;
    for (int row = 0; row < m_listModel->size(); ++row)
        if (const ExceptionItemPtr item = m_listModel->itemAt(row))
            inks.push_back(item->ink());
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (strategy)
        for (const ProfileModelPtr& profile : {strategy->sourceProfileOrNull(), strategy->destinationProfileOrNull()})
            if (profile)
                for (const InkModelPtr& ink : profile->inks())
                    inks.push_back(ink);
    return inks;
}

// Handles a name typed into the add row by searching the ink books for a match that is not used
// yet. It returns false in every case, even after creating: the new exception arrives as a row of
// its own, and the edited item is not changed.
bool ExceptionsWidget::addOrChangeInkByName(const QModelIndex& index, const QVariant& value)
{
    const std::string text = value.toString().toStdString();
    const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(index);
    // Giving an existing exception another ink is not offered here yet.
    if (text.empty() || !item || !item->isAddRow)
        return false;
    const Inks used = usedInks();
    const auto& books = colorObjectDatabaseModel()->inkBooks();
    // Without a book collection the loop does not start. A child that is not an ink book casts to
    // null, and the inner loop passes over it.
    for (int b = 0; books && b < books->childCount(); ++b) {
        const auto book = boost::dynamic_pointer_cast<InkBookModel>(books->childAt(b));
        for (int e = 0; book && e < book->numEntries(); ++e) {
            const ColorObjectModelPtr object = book->entryAt(e);
            InkModelPtr ink = boost::dynamic_pointer_cast<InkModel>(object);
            // An entry may be an ink itself or a book entry that refers to one. For a book entry,
            // the ink it refers to is the one compared and added.
            if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
                ink = entry->ink();
            // The name must match exactly, including case. An ink already in use does not end the
            // search, so an ink of the same name in a later book can still be taken; the first
            // free match wins.
            if (ink && ink->name() == text && !containsSame(used, ink)) {
                createExceptions({ink});
                return false;
            }
        }
    }
    return false;
}

// Shared condition for the actions that change exceptions: an editable strategy and at least one
// selected row. The add row counts as a row here, so deleteSelected filters it out itself.
bool ExceptionsWidget::hasEditableSelection() const
{
    return m_editorModel && !m_editorModel->isReadOnly() && m_listView->selectionModel()
           && !m_listView->selectionModel()->selectedRows().isEmpty();
}

void ExceptionsWidget::updateActions()
{
    m_actionButton->setButtonEnabled(1, hasEditableSelection());
    m_actionButton->setButtonEnabled(2, true);
    m_quickRefineAction->setEnabled(hasEditableSelection());
    m_refineAction->setEnabled(hasEditableSelection());
    // Exporting changes nothing, so a read-only strategy may be exported too.
    m_exportToCsvAction->setEnabled(m_listModel->rowCount() > 1);
}

// The indexes are the parts of the action button, and activate and updateActions enable them by
// the same numbers: 0 adds, 1 deletes and 2 opens the menu. Renumbering has to be done in all
// three.
void ExceptionsWidget::onActionButtonClicked(int index)
{
    if (index == 0)
        addInk();
    else if (index == 1)
        deleteSelected();
    else if (index == 2)
        showActionMenu();
}

void ExceptionsWidget::addInk()
{
    ColorObjectsSelectorDialog dialog(this);
    dialog.setMessageText(translateToQString("SELECT AN INK TO ADD AS AN EXCEPTION:"));
    // The selector context is a member, so the same one is passed each time the dialog opens. An
    // empty choice creates nothing.
    const Inks inks = selectColorObjects<InkModel>(&dialog, m_inkSelectorContext);
    if (!inks.empty())
        createExceptions(inks);
}

// Asks for confirmation and then removes the selected exceptions. It uses the selection model
// unchecked, as the delete button is enabled only when hasEditableSelection has found one.
void ExceptionsWidget::deleteSelected()
{
    const QModelIndexList rows = m_listView->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const char* question = rows.size() == 1 ? "ARE YOU SURE YOU WANT TO DELETE THE SELECTED EXCEPTION?"
                                            : "ARE YOU SURE YOU WANT TO DELETE THE SELECTED EXCEPTIONS?";
    if (QMessageBox::question(this, translateToQString("MESSAGE"), translateToQString(question),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // The rows are turned into inks before anything is removed, because model indexes become stale
    // once rows disappear while an ink still identifies its exception.
    Inks inks;
    for (const QModelIndex& row : rows)
        if (const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(row))
            if (!item->isAddRow)
                inks.push_back(item->ink());
    removeExceptions(inks);
}

// Removes the exceptions from the strategy only and returns their rows in the list, which the
// caller deletes later. As the list is not touched in between, the collected rows stay correct
// relative to each other.
std::vector<int> ExceptionsWidget::removeExceptionsOfInks(const Inks& inks, Progress* progress)
{
    progress->setText(localizeKey("REMOVING EXCEPTIONS..."));
    progress->setValue(0.0);
    std::vector<int> rows;
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return rows;
    for (const InkModelPtr& ink : inks) {
        // Earlier deletions move the indexes: look each one up just before.
        const int index = strategy->exceptionInkIndex(ink);
        // An ink without an exception, or one the strategy refuses to remove, adds no row. The
        // shorter result is how removeExceptions notices that something was left.
        if (index < 0 || !strategy->removeException(index))
            continue;
        const int row = m_listModel->rowOfInk(ink);
        if (row >= 0)
            rows.push_back(row);
    }
    return rows;
}

// Removes the exceptions from the strategy first and from the list second. Unlike loading and
// creating, this runs in the calling thread.
void ExceptionsWidget::removeExceptions(const Inks& inks)
{
    std::vector<int> rows;
    try {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        ProgressDialog dialog(&progress, QString(), QString(), this);
        // The work blocks this thread, so the dialog is told to process events itself.
        dialog.setProcessEvents(true);
        rows = removeExceptionsOfInks(inks, &progress);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             QStringLiteral("ERROR REMOVING EXCEPTIONS: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
    }
    QModelIndexList indexes;
    // All indexes are made before the first row goes, since removing a row shifts the ones below
    // it. Painting is suspended meanwhile, so the list is redrawn once.
    for (int row : rows)
        indexes << m_listModel->index(row, 0);
    m_listView->setUpdatesEnabled(false);
    m_listModel->removeIndexes(indexes);
    m_listView->setUpdatesEnabled(true);
    if (rows.size() < inks.size())
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             translateToQString("SOME OF THE EXCEPTIONS COULD NOT BE REMOVED"), QMessageBox::Ok);
    // Removing an exception can change the strategy's output inks. If it did not, this returns
    // early and the columns stay as they are.
    rebuildColumns();
    m_listView->setFocus(Qt::OtherFocusReason);
    m_editorModel->setModified(true);
}
