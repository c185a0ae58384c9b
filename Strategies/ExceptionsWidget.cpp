// The exceptions tab: its list, search, total and delta-E formula, and the
// jobs that load the exceptions and create new ones off the GUI thread.
#include "Strategies/ExceptionsWidget.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "AppServices/TextUtilities.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkLookups.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/ExceptionsCsvExport.h"
#include "Strategies/StrategyEditorModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/Labels.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/SearchWidget.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {
using Items = std::vector<ExceptionItemPtr>;

// Reads the exception at index into a new item; values through progress.
// The buffer starts from zeros for every exception, so that a failed read
// never hands on the previous exception's values.
ExceptionItemPtr readItem(const boost::shared_ptr<ConvertSpotColorsModel>& model, const StrategyModelPtr& strategy,
                          const InkModelPtr& ink, int index, std::vector<double>& buffer, Progress* progress,
                          bool& valuesRead)
{
    const std::string label = strategy->exceptionOptionName(index);
    const int type = strategy->exceptionOption(index);
    std::fill(buffer.begin(), buffer.end(), 0.0);
    valuesRead = buffer.empty() || strategy->exceptionValues(index, buffer.data(), progress);
    if (!valuesRead)
        std::fill(buffer.begin(), buffer.end(), 0.0);
    const ExceptionMeasuredLab lab = valuesRead ? strategy->exceptionMeasuredLab(index) : ExceptionMeasuredLab();
    return ExceptionItemPtr(new ExceptionItem(model, ink, type, label, buffer, true, lab));
}

InkModelPtr inkOfEntry(const ColorObjectModelPtr& object)
{
    if (const auto entry = boost::dynamic_pointer_cast<InkBookEntryModel>(object))
        return entry->ink();
    return boost::dynamic_pointer_cast<InkModel>(object);
}

// Creates the exception of one ink with the library's default option and
// reads it back; null when the job was cancelled meanwhile.
ExceptionItemPtr createException(const boost::shared_ptr<ConvertSpotColorsModel>& model,
                                 const StrategyModelPtr& strategy, const InkModelPtr& ink, std::vector<double>& buffer,
                                 Progress* progress, Progress* child)
{
    if (!strategy->setException(ink, nullptr, -1, nullptr))
        throw std::runtime_error(lastErrorText());
    const int index = strategy->exceptionInkIndex(ink);
    if (index < 0)
        throw std::runtime_error(lastErrorText());
    bool read = false;
    ExceptionItemPtr item = readItem(model, strategy, ink, index, buffer, child, read);
    item->valuesLoaded = read;
    return progress->isCancelled() ? ExceptionItemPtr() : item;
}

Items createExceptionsTask(const boost::shared_ptr<ConvertSpotColorsModel>& model, const StrategyModelPtr& strategy,
                           const ExceptionsWidget::Inks& inks, ProgressQObject* progress)
{
    Items items;
    std::vector<double> buffer(static_cast<std::size_t>(std::max(0, strategy->numOutputInks())), 0.0);
    const double n = static_cast<double>(inks.size());
    for (std::size_t k = 0; k < inks.size(); ++k) {
        if (progress->isCancelled())
            break;
        ProgressQObject child(progress, k / n * 100.0, (k + 1) / n * 100.0, true);
        if (const ExceptionItemPtr item = createException(model, strategy, inks[k], buffer, progress, &child))
            items.push_back(item);
        child.setValue(100.0);
    }
    return items;
}

// Exceptions for the entries of the book that have none yet.
Items createExceptionsForInkBookTask(const boost::shared_ptr<ConvertSpotColorsModel>& model,
                                     const StrategyModelPtr& strategy, const InkBookModelPtr& book,
                                     ProgressQObject* progress)
{
    progress->setText(localizeKey("CREATING EXCEPTIONS..."));
    progress->setValue(0.0);
    Items items;
    std::vector<double> buffer(static_cast<std::size_t>(std::max(0, strategy->numOutputInks())), 0.0);
    for (int k = 0; k < book->numEntries(); ++k) {
        if (progress->isCancelled())
            break;
        const double n = static_cast<double>(book->numEntries());
        ProgressQObject child(progress, k / n * 100.0, (k + 1) / n * 100.0, true);
        const InkModelPtr ink = inkOfEntry(book->entryAt(k));
        if (ink && strategy->exceptionInkIndex(ink) < 0)
            if (const ExceptionItemPtr item = createException(model, strategy, ink, buffer, progress, &child))
                items.push_back(item);
        child.setValue(100.0);
    }
    return items;
}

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
        const double end = i == 0 ? 25.0 : i * (75.0 / std::max(1, count - 1)) + 25.0;
        ProgressQObject child(progress, previousEnd, end, false);
        previousEnd = end;
        std::fill(buffer.begin(), buffer.end(), 0.0);
        bool read = false;
        ExceptionItemPtr item;
        if (progress->isCancelled())
            child.setValue(100.0);
        else
            item = readItem(model, strategy, ink, i, buffer, &child, read);
        if (progress->isCancelled() || !item) {
            // Listed without values, so that every exception shows.
            std::fill(buffer.begin(), buffer.end(), 0.0);
            item.reset(new ExceptionItem(model, ink, strategy->exceptionOption(i), strategy->exceptionOptionName(i),
                                         buffer, true, ExceptionMeasuredLab()));
            item->valuesLoaded = item->type() == 4 || item->type() == 1;
        } else if (!read) {
            if (ink && !ink->isMissing())
                throw std::runtime_error(lastErrorText());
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
    runWithProgressDialog(parent, &progress, std::function<void()>([&result, &task] { result = task(); }), true, false,
                          nullptr, 1000);
    return result;
}

bool containsSame(const ExceptionsWidget::Inks& inks, const InkModelPtr& ink)
{
    return std::any_of(inks.begin(), inks.end(),
                       [&ink](const InkModelPtr& used) { return used && ink && used->isSameObject(*ink); });
}
} // namespace

ExceptionsWidget::ExceptionsWidget(QWidget* parent, const boost::shared_ptr<StrategyEditorModel>& editorModel,
                                   const boost::shared_ptr<ConvertSpotColorsModel>& convertModel)
    : QWidget(parent), m_editorModel(editorModel), m_convertModel(convertModel),
      m_inkSelectorContext(makeColorObjectsSelectorContext("select inks"))
{
    auto* panel = new QWidget(this);
    panel->setMinimumHeight(100);
    panel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_searchField = newSearchWidget(QStringLiteral("SEARCH FIELD"), this);
    m_totalLabel = new QLabel(this);
    m_totalLabel->setObjectName(QStringLiteral("TOTAL EXCEPTIONS LABEL"));
    applyDefaultFontSize(m_totalLabel);
    m_listView = new ExceptionsListView(this, convertModel);
    m_listView->setObjectName(QStringLiteral("EXCEPTIONS LIST VIEW"));
    m_actionButton = new ConversionActionButton(this);
    m_actionButton->setObjectName(QStringLiteral("CONVERSION ACTION BUTTON"));

    m_listModel.reset(new ExceptionsListModel(convertModel));
    m_selection = std::make_unique<ExceptionsSelection>(editorModel, convertModel, m_listModel, m_listView);
    m_jobs = std::make_unique<ExceptionsJobs>(*this, editorModel, convertModel, m_listModel, m_listView,
                                              m_inkSelectorContext);
    m_menus =
        std::make_unique<ExceptionsMenus>(this, *m_selection, m_actionButton, m_listView, convertModel, m_listModel);

    auto* formulaLabel = new QLabel(translateToQString("DELTA E FORMULA:"), this);
    m_deltaEFormula = new DeltaEFormulaComboBox(this);
    m_deltaEFormula->setObjectName(QStringLiteral("DELTA E FORMULA COMBO BOX"));
    m_deltaEFormula->setCurrentFormula(convertModel ? convertModel->deltaEFormula : 0);
    m_filter.reset(new ExceptionItemFilterDelegate);

    m_listView->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_listView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listView->setAttribute(Qt::WA_MouseTracking);
    m_listView->installEventFilter(this);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_listView->setModel(m_listModel);
    m_listView->setFilter(m_filter);
    m_header = m_listView->horizontalHeader();
    m_header->setMinimumSectionSize(22);
    m_title = std::make_unique<ConversionValuesTitle>(panel, m_listView, m_header, m_searchField, m_totalLabel);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_searchField);
    top->addStretch(1);
    top->addWidget(m_totalLabel, 0, Qt::AlignBottom);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_actionButton);
    bottom->addStretch(0);
    bottom->addWidget(formulaLabel);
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

    m_connections.emplace_back(m_listModel->inserted.connect([this](int, int) { updateTotal(); }));
    m_connections.emplace_back(m_listModel->removed.connect([this](int, int) { updateTotal(); }));
    if (m_editorModel) {
        m_connections.emplace_back(m_editorModel->strategyChanged.connect([this] { onStrategyChanged(); }));
        m_connections.emplace_back(
            m_editorModel->extraInksAdded.connect([this](const Inks& inks) { appendExceptionsForInks(inks); }));
        m_connections.emplace_back(
            m_editorModel->extraInksRemoved.connect([this](const Inks& inks) { refreshInkRows(inks); }));
    }
    m_connections.emplace_back(
        m_searchField->searchTextChanged.connect([this](const QString& text) { onSearchTextChanged(text); }));
    if (QItemSelectionModel* selection = m_listView->selectionModel())
        sigfwd::connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { m_menus->updateActions(); });
    m_connections.emplace_back(m_listView->inksDropped.connect([this](const Inks& inks) { createExceptions(inks); }));
    sigfwd::connect(m_deltaEFormula, &QComboBox::currentIndexChanged, this, [this] { onDeltaEFormulaChanged(); });
    m_connections.emplace_back(
        m_actionButton->clicked.connect([this](int index) { m_menus->onActionButtonClicked(index); }));
    m_connections.emplace_back(m_listView->pressed.connect(
        [this](const QModelIndex& index, QMouseEvent* event) { m_menus->onCellPressed(index, event); }));
    m_connections.emplace_back(m_listView->released.connect(
        [this](const QModelIndex& index, QMouseEvent* event) { m_menus->onCellReleased(index, event); }));
    sigfwd::connect(m_header, &QHeaderView::geometriesChanged, this, [this] { m_title->place(); });
    sigfwd::connect(m_header, &QHeaderView::sectionResized, this, [this] { m_title->place(); });
    sigfwd::connect(m_listView, &QWidget::customContextMenuRequested, this,
                    [this](const QPoint& position) { m_menus->showContextMenu(position); });
    updateTotal();
}

ExceptionsWidget::~ExceptionsWidget()
{
    // The menus' entries go first: they are bound to this widget.
    m_menus.reset();
    m_connections.clear();
}

void ExceptionsWidget::activate()
{
    const bool readOnly = !m_editorModel || m_editorModel->isReadOnly();
    m_listView->setFocus(Qt::OtherFocusReason);
    m_listView->setAcceptDrops(!readOnly);
    m_actionButton->setButtonEnabled(0, !readOnly);
    m_actionButton->setButtonEnabled(2, true);
    m_menus->updateActions();
    if (m_reloadPending) {
        m_reloadPending = false;
        loadExceptions();
    }
}

void ExceptionsWidget::onStrategyChanged()
{
    if (isVisible())
        loadExceptions();
    else
        m_reloadPending = true;
}

void ExceptionsWidget::rebuildColumns()
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return;
    const Inks inks = strategy->outputInks();
    const std::set<InkModelPtr> mc = strategy->inksForMC();
    if (m_columnsBuilt && inks == m_columnInks && mc == m_columnMcInks)
        return;
    m_columnsBuilt = true;
    m_columnInks = inks;
    m_columnMcInks = mc;
    ListQtModel::Columns columns;
    columns.emplace_back(new InkColorColumnDelegate);
    auto* name = new InkNameColumnDelegate;
    name->setDataSetter(
        [this](const QModelIndex& index, const QVariant& value) { return addOrChangeInkByName(index, value); });
    columns.emplace_back(name);
    columns.emplace_back(new InkBookNameColumnDelegate(m_listView));
    columns.emplace_back(new ExceptionTypeColumnDelegate(m_listView));
    const std::vector<std::string> abbreviations = strategy->outputInkAbbreviations();
    for (std::size_t n = 0; n < inks.size(); ++n) {
        if (mc.count(inks[n]))
            continue;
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

void ExceptionsWidget::updateTotal()
{
    int count = 0;
    for (int row = 0; row < m_listModel->size(); ++row)
        if (const ExceptionItemPtr item = m_listModel->itemAt(row))
            count += item->isAddRow ? 0 : 1;
    m_totalLabel->setText(translateToQString("TOTAL: %1 EXCEPTIONS").arg(count));
}

void ExceptionsWidget::onSearchTextChanged(const QString& text)
{
    m_filter->searchText = text;
    m_filter->changed();
}

void ExceptionsWidget::onDeltaEFormulaChanged()
{
    if (m_convertModel)
        m_convertModel->deltaEFormula = m_deltaEFormula->currentFormula();
    if (m_listModel->rowCount() > 0)
        Q_EMIT m_listModel->dataChanged(
            m_listModel->index(0, 0), m_listModel->index(m_listModel->rowCount() - 1, m_listModel->columnCount() - 1));
}

void ExceptionsWidget::arrangeByIndex() { m_listView->setLessThan(SortFilterProxyQtModel::NaturalLessThan(), 1); }

void ExceptionsWidget::loadExceptions()
{
    m_listModel->clear();
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return;
    rebuildColumns();
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    try {
        const auto model = m_convertModel;
        Items items = runItemsJob(
            this, progress, [model, strategy, &progress] { return loadExceptionsTask(model, strategy, &progress); });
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

namespace {
// Runs a creating job and lists what it made. A job that fails after it
// wrote exceptions leaves them in the strategy, where the next load of the
// list finds them; the list and the modified flag stay as they were.
void runCreatingJob(ExceptionsWidget* widget, StrategyEditorModel* editorModel, ProgressQObject& progress,
                    const std::function<Items()>& task)
{
    try {
        const Items items = runItemsJob(widget, progress, task);
        widget->addCreatedItems(items);
        editorModel->setModified(true);
    } catch (const std::exception& error) {
        QMessageBox::warning(widget, translateToQString("MESSAGE"),
                             QStringLiteral("ERROR ADDING EXCEPTION: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
    }
}
} // namespace

void ExceptionsWidget::createExceptions(const Inks& inks)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    progress.setText(localizeKey("CREATING EXCEPTIONS..."));
    const auto model = m_convertModel;
    runCreatingJob(this, m_editorModel.get(), progress, [model, strategy, inks, &progress] {
        return createExceptionsTask(model, strategy, inks, &progress);
    });
}

void ExceptionsWidget::createExceptionsForInkBook(const InkBookModelPtr& book)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!strategy || !book)
        return;
    ProgressQObject progress(static_cast<QObject*>(nullptr));
    const auto model = m_convertModel;
    runCreatingJob(this, m_editorModel.get(), progress, [model, strategy, book, &progress] {
        return createExceptionsForInkBookTask(model, strategy, book, &progress);
    });
}

void ExceptionsWidget::addCreatedItems(const std::vector<ExceptionItemPtr>& items)
{
    if (items.empty())
        return;
    const int first = std::max(0, m_listModel->size() - 1);
    m_listModel->insertItems(first, std::vector<ItemModelPtr>(items.begin(), items.end()));
    QItemSelection selection;
    QAbstractItemModel* shown = m_listView->QTableView::model();
    int topRow = -1;
    for (int row = first; row < first + static_cast<int>(items.size()); ++row) {
        const QModelIndex index = m_listView->proxy()->mapFromSource(m_listModel->index(row, 0));
        if (!index.isValid())
            continue;
        selection.select(index, shown->index(index.row(), shown->columnCount() - 1));
        topRow = topRow < 0 ? index.row() : std::min(topRow, index.row());
    }
    m_listView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (topRow >= 0)
        m_listView->scrollTo(shown->index(topRow, 0), QAbstractItemView::PositionAtTop);
    m_listView->setFocus(Qt::OtherFocusReason);
    m_editorModel->setModified(true);
}

bool ExceptionsWidget::addOrChangeInkByName(const QModelIndex& index, const QVariant& value)
{
    const std::string text = value.toString().toStdString();
    const ExceptionItemPtr item = ExceptionItemColumnDelegate::itemOf(index);
    if (text.empty() || !item)
        return false;
    if (!item->isAddRow && item->ink() && item->ink()->name() == text)
        return false;
    // The spot books first, in the order every lookup of an ink by name
    // takes, so that a name two books share gives the usual book's ink.
    const Inks used = m_selection->usedInks();
    const InkSkipPredicate skipUsed = [&used](const InkModelPtr& ink) { return containsSame(used, ink); };
    for (const std::string& book : inkSearchBookOrder(std::nullopt)) {
        const InkModelPtr ink = findInkInBook(book, text, skipUsed, false);
        if (!ink)
            continue;
        if (item->isAddRow) {
            createExceptions({ink});
        } else {
            changeExceptionInk(item, ink);
            rebuildColumns();
        }
        return false;
    }
    return false;
}

void ExceptionsWidget::refreshInkRows(const Inks& inks)
{
    if (m_reloadPending)
        return;
    for (int row = 0; row < m_listModel->size(); ++row) {
        const ExceptionItemPtr item = m_listModel->itemAt(row);
        if (item && containsSame(inks, item->ink()))
            Q_EMIT m_listModel->dataChanged(m_listModel->index(row, 0),
                                            m_listModel->index(row, m_listModel->columnCount() - 1));
    }
}

void ExceptionsWidget::changeExceptionInk(const ExceptionItemPtr& item, const InkModelPtr& newInk)
{
    const StrategyModelPtr strategy = m_convertModel ? m_convertModel->strategy() : StrategyModelPtr();
    if (!item || !newInk || !strategy)
        return;
    const InkModelPtr oldInk = item->ink();
    const auto warn = [this](const std::exception& error) {
        QMessageBox::warning(this, translateToQString("MESSAGE"),
                             QStringLiteral("ERROR MODIFYING EXCEPTION: %1").arg(QString::fromUtf8(error.what())),
                             QMessageBox::Ok);
    };
    if (strategy->exceptionInkIndex(newInk) == -1) {
        try {
            ProgressQObject progress(static_cast<QObject*>(nullptr));
            progress.setText(localizeKey("MODIFYING EXCEPTION..."));
            const auto model = m_convertModel;
            // The row keeps its item: it is read from the new exception below.
            runItemsJob(this, progress, [model, strategy, newInk, &progress] {
                return createExceptionsTask(model, strategy, {newInk}, &progress);
            });
        } catch (const std::exception& error) {
            warn(error);
        }
    }
    const int newIndex = strategy->exceptionInkIndex(newInk);
    if (newIndex == -1)
        return;
    {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localizeKey("MODIFYING EXCEPTION..."));
        item->loadFromStrategy(newIndex, &progress);
    }
    try {
        m_editorModel->setModified(true);
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        progress.setText(localizeKey("MODIFYING EXCEPTION..."));
        if (strategy->exceptionInkIndex(oldInk) != -1) {
            ProgressQObject child(&progress, 0.0, 55.0, true);
            ProgressDialog dialog(&progress, QString(), QString(), this);
            dialog.setProcessEvents(true);
            removeExceptionsOfInks({oldInk}, &child);
        }
    } catch (const std::exception& error) {
        warn(error);
    }
}

bool ExceptionsWidget::eventFilter(QObject* object, QEvent* event)
{
    if (object == m_listView && event->type() == QEvent::Resize)
        m_title->place();
    return QObject::eventFilter(object, event);
}

std::string ExceptionsWidget::exceptionsCsv() const
{
    return ::exceptionsCsv(m_convertModel ? m_convertModel->strategy() : StrategyModelPtr(),
                           m_deltaEFormula->currentFormula(), *m_listModel);
}

void ExceptionsWidget::exportToCsv()
{
    exportExceptionsCsv(this, m_convertModel ? m_convertModel->strategy() : StrategyModelPtr(),
                        [this] { return exceptionsCsv(); });
}
