// The map-inks section: the mapping list with its action buttons and the
// name rules of the selected ink-book mapping, and the commands that write
// each change into the strategy.
#include "Strategies/SEMapInksSection.h"

#include "Strategies/MappingOptionsWidget.h"
#include "Strategies/StrategyEditorModel.h"

#include "AppServices/Progress.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/ColorObjectFilters.h"
#include "Models/ContextContents.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ProgressDialog.h"
#include "View/ProgressQObject.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"
#include "Widgets/WidgetHolder.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// One object chosen in a selector that shows the given objects disabled;
// null when cancelled.
template <class Model, class Objects>
boost::shared_ptr<Model> selectOne(QWidget* parent, const QString& message, const Objects& disabled)
{
    // The dialog runs with no selector context (the null pointer), so unlike a selector that is
    // given one, nothing about this choice is passed on to the next dialog from here.
    ColorObjectsSelectorDialog dialog(parent);
    dialog.setMessageText(message);
    // The filter takes a list of the base type, so the typed objects are copied into a
    // ColorObjectModelList first; this lets one template serve inks and ink books.
    dialog.setItemFilter(inListFilter(ColorObjectModelList(disabled.begin(), disabled.end())));
    return selectColorObject<Model>(&dialog, nullptr);
}

// The name pointers start out null in the caller, and comparing a std::string with a null char
// pointer is undefined, so null counts as no match.
bool sameName(const char* name, const std::string& wanted) { return name && wanted == name; }

} // namespace

// Builds the widgets first and connects them last, so nothing done to the list during the setup
// reaches the handlers. The contents depend on the strategy and are filled in by refresh().
SEMapInksSection::SEMapInksSection(StrategyEditorWidget* editor)
    : StrategyEditorSection(editor), m_content(new QWidget(this)), m_listView(nullptr),
      m_listModel(new MappingListModel), m_actionButton(nullptr), m_optionsHolder(nullptr)
{
    m_content->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    auto* note = new QLabel(translateToQString("INK MAPPINGS WILL TAKE PRIORITY OVER INK BOOK MAPPINGS"), m_content);
    m_listView = new MappingListView(m_content);
    m_listView->setObjectName(QStringLiteral("MAPPING LIST VIEW"));
    m_listView->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_listView->setColumnLineVisible(1, true);
    m_actionButton = new SEMapInksListActionButton(m_content);
    m_actionButton->setObjectName(QStringLiteral("MAPPING ACTION BUTTON"));
    // Hidden until refresh() knows whether the strategy may be edited.
    m_actionButton->hide();
    m_optionsHolder = new WidgetHolder<MappingOptionsWidget>(m_content);
    auto* options = new MappingOptionsWidget(model(), m_optionsHolder);
    m_optionsHolder->setWidget(options);
    // The name rules belong to one ink-book mapping; onSelectionChanged() shows the panel once
    // exactly one such row is selected.
    options->hide();

    m_listModel->setColumns(makeMappingColumns());
    // The columns are set on the model before the view gets it, and the width is fitted after
    // that, when the view has columns to measure.
    m_listView->setModel(m_listModel);
    m_listView->fitWidthToColumns(2);

    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(4);
    contentLayout->addWidget(note, 0);
    contentLayout->addWidget(m_listView, 1);
    contentLayout->addWidget(m_actionButton, 0, Qt::AlignLeft);
    contentLayout->addSpacing(6);
    contentLayout->addWidget(m_optionsHolder, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_content, 0, Qt::AlignHCenter);

    // The handlers capture this. The scoped connections are members, so they are cut before the
    // base class destructor deletes the child widgets that send the signals.
    m_connections.emplace_back(m_listView->selectionChangedSignal.connect(
        [this](const QItemSelection&, const QItemSelection&) { onSelectionChanged(); }));
    m_connections.emplace_back(
        m_listView->inkDropped.connect([this](const boost::shared_ptr<InkModel>& ink) { onInkDropped(ink); }));
    m_connections.emplace_back(m_listView->inkBookDropped.connect(
        [this](const boost::shared_ptr<InkBookModel>& book) { onInkBookDropped(book); }));
    m_connections.emplace_back(m_listView->inkMappingEndActivated.connect(
        [this](const InkMappingItemPtr& item, MappingEnd end) { onInkMappingEndActivated(item, end); }));
    m_connections.emplace_back(m_listView->inkBookMappingEndActivated.connect(
        [this](const InkBookMappingItemPtr& item, MappingEnd end) { onInkBookMappingEndActivated(item, end); }));
    m_connections.emplace_back(
        m_actionButton->addInkBookMappingClicked.connect([this] { onAddInkBookMappingClicked(); }));
    m_connections.emplace_back(m_actionButton->addInkMappingClicked.connect([this] { onAddInkMappingClicked(); }));
    m_connections.emplace_back(m_actionButton->removeMappingClicked.connect([this] { onRemoveMappingsClicked(); }));
    m_connections.emplace_back(options->mappingChanged.connect(
        [this](const InkBookMappingItemPtr& oldItem, const InkBookMappingItemPtr& newItem) {
            onMappingOptionsChanged(oldItem, newItem);
        }));
}

SEMapInksSection::~SEMapInksSection() = default;

QPixmap SEMapInksSection::sectionIcon() const { return QPixmap(QStringLiteral(":/StrategySectionMapInks.png")); }
std::string SEMapInksSection::sectionTitle() const { return "MAP INKS"; }

MappingOptionsWidget* SEMapInksSection::optionsWidget() const { return m_optionsHolder->widget(); }

// Gives a visible options panel the chance to finish its editing. A change that it signals through
// mappingChanged still goes through onMappingOptionsChanged() into the strategy before the section
// is left. Leaving is never refused.
bool SEMapInksSection::canLeave()
{
    if (optionsWidget() && optionsWidget()->isVisible())
        optionsWidget()->onEditingFinished();
    return true;
}

// Loads the list anew from the strategy and sets the parts of the section to read-only or
// editable. It writes nothing to the strategy, so it can be called again at any time while the
// section exists.
void SEMapInksSection::refresh()
{
    const auto strategy = model()->strategy();
    const bool readOnly = model()->isReadOnly();
    updateContextContents(readOnly);
    m_actionButton->setVisible(!readOnly);
    m_listModel->load(strategy);
    m_listView->setReadOnly(readOnly);
    optionsWidget()->setReadOnly(readOnly);
}

// Offers inks and ink books, the two kinds of object that the list accepts as drops. For a
// read-only strategy the null factory is handed over, as there is nothing to drop them on.
void SEMapInksSection::updateContextContents(bool readOnly)
{
    ContextContentsFactoryPtr factory;
    if (!readOnly) {
        const std::vector<ColorObjectsProviderPtr> providers = {
            makeColorObjectsProviderFromFunction([] { return makeInksSectionList(ColorObjectFilter()); }),
            makeColorObjectsProviderFromFunction(
                [] { return makeInkBooksSectionList(ColorObjectFilter(), std::string()); }),
        };
        factory = makeContextContentsFactoryFromProviders(providers);
    }
    if (const auto contextModel = model()->contextModel())
        contextModel->setContentsFactory(factory);
}

// Derives the button state and the options panel from the selection. One selected book mapping
// shows the panel; one ink mapping, two book mappings or an empty selection hide it.
void SEMapInksSection::onSelectionChanged()
{
    // replaceMapping() removes a row and adds another. Without this check, the selection changes
    // in between would hide or reload the options panel in the middle of the change.
    if (m_selectionUpdateBlocked)
        return;
    const QModelIndexList rows =
        m_listView->selectionModel() ? m_listView->selectionModel()->selectedRows(0) : QModelIndexList();
    m_actionButton->setButtonEnabled(2, !rows.isEmpty());
    // The cast gives null for an ink mapping, so such a row takes the same path as no selection.
    const auto bookMapping = rows.size() == 1
                                 ? boost::dynamic_pointer_cast<InkBookMappingItem>(itemModelFromIndex(rows.front()))
                                 : InkBookMappingItemPtr();
    if (bookMapping) {
        optionsWidget()->setItem(bookMapping);
        optionsWidget()->show();
    } else {
        optionsWidget()->hide();
    }
}

// The dropped object becomes the source of a new mapping; the user is then asked for the target,
// as after the add buttons.
void SEMapInksSection::onInkDropped(const boost::shared_ptr<InkModel>& ink) { addInkMappingFor(ink); }
void SEMapInksSection::onInkBookDropped(const boost::shared_ptr<InkBookModel>& book) { addInkBookMappingFor(book); }

// Inks that already are the source of a mapping in the list are shown disabled, since the mappings
// are found and removed by their source.
boost::shared_ptr<InkModel> SEMapInksSection::selectInkToMap()
{
    return selectOne<InkModel>(this, translateToQString("SELECT AN INK TO MAP:"), m_listModel->sourceInks());
}

// The source itself is the one disabled object, so that an ink cannot be mapped to itself here.
// Inks that are targets of other mappings stay available: several sources may share a target.
boost::shared_ptr<InkModel> SEMapInksSection::selectMappingForInk(const boost::shared_ptr<InkModel>& source)
{
    return selectOne<InkModel>(
        this, translateToQString("SELECT MAPPING FOR INK %1:").arg(qStringFromUtf8(source ? source->name() : "")),
        std::vector<boost::shared_ptr<InkModel>>{source});
}

// The ink-book counterpart of selectInkToMap(): books that already are a source in the list are
// disabled.
boost::shared_ptr<InkBookModel> SEMapInksSection::selectInkBookToMap()
{
    return selectOne<InkBookModel>(this, translateToQString("SELECT AN INK BOOK TO MAP:"),
                                   m_listModel->sourceInkBooks());
}

boost::shared_ptr<InkBookModel> SEMapInksSection::selectMappingForInkBook(const boost::shared_ptr<InkBookModel>& source)
{
    return selectOne<InkBookModel>(
        this, translateToQString("SELECT MAPPING FOR INK BOOK %1:").arg(qStringFromUtf8(source ? source->name() : "")),
        std::vector<boost::shared_ptr<InkBookModel>>{source});
}

void SEMapInksSection::onAddInkMappingClicked()
{
    if (const auto ink = selectInkToMap())
        addInkMappingFor(ink);
}

void SEMapInksSection::onAddInkBookMappingClicked()
{
    if (const auto book = selectInkBookToMap())
        addInkBookMappingFor(book);
}

// Asks for the target and adds the mapping. Cancelling the selector is not a failure: it changes
// nothing and gives no warning. The modified mark is set here because addInkMapping() leaves it to
// its callers.
void SEMapInksSection::addInkMappingFor(const boost::shared_ptr<InkModel>& source)
{
    const auto target = selectMappingForInk(source);
    if (!target)
        return;
    if (addInkMapping(InkMappingItemPtr(new InkMappingItem(source, target)), true))
        model()->setModified(true);
    else
        warn("ADDING INK MAPPING FAILED");
}

void SEMapInksSection::addInkBookMappingFor(const boost::shared_ptr<InkBookModel>& source)
{
    const auto target = selectMappingForInkBook(source);
    if (!target)
        return;
    // A new book mapping starts with all four name rules empty; they are edited afterwards in the
    // options panel, which opens because addInkBookMapping() selects the new row.
    if (addInkBookMapping(InkBookMappingItemPtr(new InkBookMappingItem(source, target, "", "", "", "")), true))
        model()->setModified(true);
    else
        warn("ADDING INK BOOK MAPPING FAILED");
}

// Selects the row just appended. The index is translated from the list model to the view's proxy,
// because the selection model works with proxy indexes.
void SEMapInksSection::selectLastRow()
{
    // With an empty list the row is 0 - 1 = -1, which gives an invalid index and ends the method
    // below.
    const QModelIndex last = mapIndexToModel(m_listView->proxy(), m_listModel->index(m_listModel->rowCount() - 1, 0));
    if (!last.isValid())
        return;
    m_listView->selectionModel()->select(last, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_listView->scrollTo(last, QAbstractItemView::EnsureVisible);
    // The focus is taken only when the section is on screen, so that a change made while it is
    // hidden does not pull the focus away from another widget.
    if (isVisible())
        m_listView->setFocus(Qt::OtherFocusReason);
}

// Writes to the strategy first and to the list only when that worked, so the list never shows a
// mapping the library refused. The checks run from left to right: the handle and the names are not
// touched when the strategy or an end is null.
bool SEMapInksSection::addInkMapping(const InkMappingItemPtr& item, bool updateList)
{
    const auto strategy = model()->strategy();
    const auto source = item->ink(SourceEnd), target = item->ink(TargetEnd);
    if (!strategy || !source || !target
        || TCMS_ColTransfAddInkMapping(strategy->handle(), source->bookName().c_str(), source->inkName().c_str(),
                                       target->bookName().c_str(), target->inkName().c_str())
               != 0)
        return false;
    if (updateList) {
        m_listModel->appendItem(item);
        selectLastRow();
    }
    return true;
}

// Works like addInkMapping(), with the name rules added. The library takes them in the order
// source start, target start, source end, target end; all are strings, so a mix-up would compile
// without a complaint.
bool SEMapInksSection::addInkBookMapping(const InkBookMappingItemPtr& item, bool updateList)
{
    const auto strategy = model()->strategy();
    const auto source = item->inkBook(SourceEnd), target = item->inkBook(TargetEnd);
    if (!strategy || !source || !target
        || TCMS_ColTransfAddInkBookMapping(strategy->handle(), source->bookName().c_str(), target->bookName().c_str(),
                                           item->nameStart(SourceEnd).c_str(), item->nameStart(TargetEnd).c_str(),
                                           item->nameEnd(SourceEnd).c_str(), item->nameEnd(TargetEnd).c_str())
               != 0)
        return false;
    if (updateList) {
        m_listModel->appendItem(item);
        selectLastRow();
    }
    return true;
}

// The strategy knows mappings by names, not by model objects, so the source is searched by book
// and ink name together: the same ink name in another book is a different ink. Returns -1 without
// a strategy, without an ink or when there is no match.
int SEMapInksSection::findInkMapping(const boost::shared_ptr<InkModel>& ink) const
{
    const auto strategy = model()->strategy();
    if (!strategy || !ink)
        return -1;
    const std::string book = ink->bookName(), name = ink->inkName();
    for (int i = 0; i < TCMS_ColTransfGetNumberOfInkMapping(strategy->handle()); ++i) {
        const char *fromBook = nullptr, *fromInk = nullptr;
        // The null pointers leave out the target's names. An entry that cannot be read is passed
        // over and the search goes on.
        if (TCMS_ColTransfGetInkMapping(strategy->handle(), i, &fromBook, &fromInk, nullptr, nullptr) == 0
            && sameName(fromBook, book) && sameName(fromInk, name))
            return i;
    }
    return -1;
}

// Same search as findInkMapping() by the book name alone. The result code is tested before the
// strings are compared, so names left from the previous round are not taken for those of an entry
// that failed to read.
int SEMapInksSection::findInkBookMapping(const boost::shared_ptr<InkBookModel>& book) const
{
    const auto strategy = model()->strategy();
    if (!strategy || !book)
        return -1;
    const std::string name = book->bookName();
    std::string sourceBook, targetBook;
    for (int i = 0; i < TCMS_ColTransfGetNumberOfInkBookMapping(strategy->handle()); ++i)
        if (TCMS_ColTransfGetInkBookMapping(strategy->handle(), i, &sourceBook, &targetBook, nullptr, nullptr, nullptr,
                                            nullptr)
                == 0
            && sourceBook == name)
            return i;
    return -1;
}

// Finds the list row for a source: type 1 stands for ink mappings, and the book mappings are asked
// for with 0. It compares object pointers, not names, unlike the searches in the strategy. The row
// and the strategy index are separate numbers and must not be swapped.
int SEMapInksSection::rowOfSource(int type, const boost::shared_ptr<ColorObjectModel>& source) const
{
    for (int row = 0; row < m_listModel->size(); ++row) {
        const auto item = m_listModel->mappingAt(row);
        if (item && item->type() == type
            && (type == 1 ? boost::shared_ptr<ColorObjectModel>(item->ink(SourceEnd))
                          : boost::shared_ptr<ColorObjectModel>(item->inkBook(SourceEnd)))
                   == source)
            return row;
    }
    return -1;
}

// Removes the mapping from the strategy and, with updateList, its row as well. The index is looked
// up anew for every removal, as an index kept from before could point to another mapping.
bool SEMapInksSection::removeInkMapping(const boost::shared_ptr<InkModel>& ink, bool updateList)
{
    const int index = findInkMapping(ink);
    // The index test also covers a missing strategy: findInkMapping() returns -1 then, and
    // strategy() is not dereferenced.
    if (index < 0 || TCMS_ColTransfRemoveInkMapping(model()->strategy()->handle(), index) != 0)
        return false;
    // A source without a row is no failure, because the strategy has already changed by now.
    if (const int row = updateList ? rowOfSource(1, ink) : -1; row >= 0)
        m_listModel->removeAt(row);
    return true;
}

bool SEMapInksSection::removeInkBookMapping(const boost::shared_ptr<InkBookModel>& book, bool updateList)
{
    const int index = findInkBookMapping(book);
    if (index < 0 || TCMS_ColTransfRemoveInkBookMapping(model()->strategy()->handle(), index) != 0)
        return false;
    if (const int row = updateList ? rowOfSource(0, book) : -1; row >= 0) {
        // Removing the row can make the options panel report a change of the mapping that is just
        // going away. onMappingOptionsChanged() ignores such a report while this flag is set, so
        // no second replacement starts inside the first.
        m_optionsUpdateBlocked = true;
        m_listModel->removeAt(row);
        m_optionsUpdateBlocked = false;
    }
    return true;
}

// A failed addition after the removal puts the old mapping back, so that a
// change never loses a mapping.
bool SEMapInksSection::replaceMapping(const MappingItemPtr& previous, const std::function<bool()>& remove,
                                      const std::function<bool(const MappingItemPtr&)>& add, const MappingItemPtr& item)
{
    // Holds for the removal, the addition and a possible restoration, so that the panel does not
    // react to the states in between.
    m_selectionUpdateBlocked = true;
    // When the removal fails, nothing is added and the strategy keeps the old mapping.
    bool done = remove();
    if (done && !add(item)) {
        done = false;
        // The result stays false even when the old mapping is back. It counts as a modification
        // all the same: with A, B, C and a failed change of A, the restored A now stands last in
        // the list, as B, C, A.
        if (previous && add(previous))
            model()->setModified(true);
    }
    m_selectionUpdateBlocked = false;
    // On success the modified mark is left to the caller.
    return done;
}

bool SEMapInksSection::replaceInkMapping(const boost::shared_ptr<InkModel>& oldSource, const InkMappingItemPtr& item,
                                         bool updateList)
{
    // The old item is fetched before the removal, since its row is gone afterwards. The shared
    // pointer keeps the item alive for a restoration.
    const int row = rowOfSource(1, oldSource);
    return replaceMapping(
        row >= 0 ? m_listModel->mappingAt(row) : MappingItemPtr(),
        [&] { return removeInkMapping(oldSource, updateList); },
        [&](const MappingItemPtr& one) {
            // The static cast holds because both items that can arrive here are ink mappings: the
            // new one by its parameter type and the old one because rowOfSource() was asked for
            // type 1.
            return addInkMapping(boost::static_pointer_cast<InkMappingItem>(one), updateList);
        },
        item);
}

bool SEMapInksSection::replaceInkBookMapping(const boost::shared_ptr<InkBookModel>& oldSource,
                                             const InkBookMappingItemPtr& item, bool updateList)
{
    // As in replaceInkMapping(), the old item is taken first; asking for type 0 makes the cast to
    // a book mapping below valid.
    const int row = rowOfSource(0, oldSource);
    return replaceMapping(
        row >= 0 ? m_listModel->mappingAt(row) : MappingItemPtr(),
        [&] { return removeInkBookMapping(oldSource, updateList); },
        [&](const MappingItemPtr& one) {
            return addInkBookMapping(boost::static_pointer_cast<InkBookMappingItem>(one), updateList);
        },
        item);
}

// Changes one end and keeps the other. With the mapping A to B, choosing C at the source end
// removes A's mapping and adds C to B; choosing C at the target end gives A to C. A new item is
// built because the old one is still needed to find and restore the old mapping.
void SEMapInksSection::onInkMappingEndActivated(const InkMappingItemPtr& item, MappingEnd end)
{
    if (!item)
        return;
    if (end == TargetEnd) {
        if (const auto ink = selectMappingForInk(item->ink(SourceEnd)))
            changeInkMapping(item, InkMappingItemPtr(new InkMappingItem(item->ink(SourceEnd), ink)));
    } else if (const auto ink = selectInkToMap()) {
        changeInkMapping(item, InkMappingItemPtr(new InkMappingItem(ink, item->ink(TargetEnd))));
    }
}

void SEMapInksSection::onInkBookMappingEndActivated(const InkBookMappingItemPtr& item, MappingEnd end)
{
    if (!item)
        return;
    // Carries the four name rules over to the new item, so that choosing another book at one end
    // does not lose them.
    const auto changed = [&item](const boost::shared_ptr<InkBookModel>& source,
                                 const boost::shared_ptr<InkBookModel>& target) {
        return InkBookMappingItemPtr(new InkBookMappingItem(source, target, item->nameStart(SourceEnd),
                                                            item->nameStart(TargetEnd), item->nameEnd(SourceEnd),
                                                            item->nameEnd(TargetEnd)));
    };
    if (end == TargetEnd) {
        if (const auto book = selectMappingForInkBook(item->inkBook(SourceEnd)))
            changeInkBookMapping(item, changed(item->inkBook(SourceEnd), book));
    } else if (const auto book = selectInkBookToMap()) {
        changeInkBookMapping(item, changed(book, item->inkBook(TargetEnd)));
    }
}

void SEMapInksSection::onMappingOptionsChanged(const InkBookMappingItemPtr& oldItem,
                                               const InkBookMappingItemPtr& newItem)
{
    // Stops reports that arise while a row is being removed, and edits of a read-only strategy.
    // Both items are needed: the old one names the source to remove, the new one holds the rules
    // to write.
    if (m_optionsUpdateBlocked || model()->isReadOnly() || !oldItem || !newItem)
        return;
    changeInkBookMapping(oldItem, newItem);
}

// The removal goes by the source of the old item, since the new item may already have a different
// one.
void SEMapInksSection::changeInkMapping(const InkMappingItemPtr& oldItem, const InkMappingItemPtr& newItem)
{
    if (replaceInkMapping(oldItem->ink(SourceEnd), newItem, true))
        model()->setModified(true);
    else
        warn("CHANGE INK MAPPING FAILED");
}

void SEMapInksSection::changeInkBookMapping(const InkBookMappingItemPtr& oldItem, const InkBookMappingItemPtr& newItem)
{
    if (replaceInkBookMapping(oldItem->inkBook(SourceEnd), newItem, true))
        model()->setModified(true);
    else
        warn("CHANGE INK BOOK MAPPING FAILED");
}

// Works in two passes: the strategy first, mapping by mapping, then the list in one go. Removing
// rows inside the loop would make the remaining indexes in rows point to the wrong places or to
// none.
void SEMapInksSection::onRemoveMappingsClicked()
{
    const QModelIndexList rows =
        m_listView->selectionModel() ? m_listView->selectionModel()->selectedRows(0) : QModelIndexList();
    QModelIndexList removed;
    {
        ProgressQObject progress(static_cast<QObject*>(nullptr));
        ProgressDialog dialog(&progress, translateToQString("REMOVING MAPPINGS"), QString(), this);
        const int n = int(rows.size());
        for (int i = 0; i < n; ++i) {
            // Spreads the steps from 0 to 100: three rows give 0, 50 and 100. A single row gives 0
            // and avoids the division by n - 1 = 0.
            progress.setValue(n > 1 ? double(i) / double(n - 1) * 100.0 : 0.0);
            if (removeMappingAt(rows[i]))
                removed.push_back(rows[i]);
        }
        progress.setValue(100.0);
    }
    // Rows whose mapping could not be removed stay in the list, in step with the strategy.
    m_listModel->removeIndexes(removed);
    if (removed.size() < rows.size())
        warn("IT WAS NOT POSSIBLE TO REMOVE ALL THE SELECTED MAPPINGS.");
}

// Removes from the strategy only (updateList is false); the caller takes the rows out. The
// modified mark is set per mapping, so it is right even when a later removal fails. A row that
// holds no mapping counts as failed.
bool SEMapInksSection::removeMappingAt(const QModelIndex& index)
{
    const auto item = boost::dynamic_pointer_cast<MappingItem>(itemModelFromIndex(index));
    if (!item)
        return false;
    const bool done = item->type() == 1 ? removeInkMapping(item->ink(SourceEnd), false)
                                        : removeInkBookMapping(item->inkBook(SourceEnd), false);
    if (done)
        model()->setModified(true);
    return done;
}

// Takes the untranslated key; the translation happens here.
void SEMapInksSection::warn(const char* key)
{
    QMessageBox::warning(this, translateToQString("MESSAGE"), translateToQString(key), QMessageBox::Ok,
                         QMessageBox::NoButton);
}
