// The compare and print-ink-book buttons: drop tests on the program's key
// arrays, and the compare menu rebuilt each time it opens.
#include "View/CompareActionButton.h"

#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"

#include <QActionGroup>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>

#include <algorithm>

InkComparisonMenuSource::~InkComparisonMenuSource() = default;

QString InkComparisonMenuSource::comparisonTitle(int id) { return translateToQString("COMPARE INKS (%1)").arg(id + 1); }

CompareActionButton::CompareActionButton(QAction* action, QWidget* parent) : ToolBarActionButton(action, parent, true)
{
    setAcceptDrops(true);
    m_newWindow = new QAction(translateToQString("NEW WINDOW"), this);
    m_menu = new QMenu(this);
    if (action)
        action->setMenu(m_menu);
    setMenu(m_menu);
    sigfwd::connect(m_newWindow, &QAction::triggered, this, [this] { newComparisonRequested(); });
    sigfwd::connect(m_menu, &QMenu::aboutToShow, this, [this] { rebuildMenu(); });
}

CompareActionButton::~CompareActionButton() = default;

void CompareActionButton::rebuildMenu()
{
    m_menu->clear();
    m_menu->addAction(m_newWindow);
    if (m_source) {
        if (QAction* load = m_source->loadAction())
            m_menu->addAction(load);
        if (QAction* closeAll = m_source->closeAllAction())
            m_menu->addAction(closeAll);
    }
    std::vector<int> ids = m_source ? m_source->comparisonIds() : std::vector<int>();
    std::sort(ids.begin(), ids.end());
    for (const auto& c : m_entryConnections)
        disconnect(c);
    m_entryConnections.clear();
    delete m_group;
    m_group = new QActionGroup(this);
    m_group->setExclusive(true);
    if (ids.empty())
        return;
    const int current = m_source->currentComparison();
    m_menu->addSeparator();
    for (int id : ids) {
        auto* entry = new QAction(m_source->comparisonTitle(id), m_group);
        entry->setCheckable(true);
        entry->setChecked(id == current);
        m_menu->addAction(entry);
        m_entryConnections.push_back(
            sigfwd::connect(entry, &QAction::triggered, this, [this, id] { comparisonSelected(id); }));
    }
}

bool CompareActionButton::inksFromMimeData(const QMimeData* data, std::vector<boost::shared_ptr<InkModel>>& inks)
{
    inks.clear();
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys)
        return false;
    for (const auto& key : keys->keys()) {
        const auto object = key ? key->colorObject() : nullptr;
        if (object && object->isInk())
            if (auto ink = boost::dynamic_pointer_cast<InkModel>(object))
                inks.push_back(ink);
    }
    return !inks.empty();
}

void CompareActionButton::dragEnterEvent(QDragEnterEvent* event)
{
    std::vector<boost::shared_ptr<InkModel>> inks;
    if (inksFromMimeData(event->mimeData(), inks))
        event->acceptProposedAction();
    else
        QWidget::dragEnterEvent(event);
}

void CompareActionButton::dropEvent(QDropEvent* event)
{
    std::vector<boost::shared_ptr<InkModel>> inks;
    if (!inksFromMimeData(event->mimeData(), inks)) {
        QWidget::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    inksDropped(inks);
}

PrintInkBookActionButton::PrintInkBookActionButton(QAction* action, QWidget* parent)
    : ToolBarActionButton(action, parent, false)
{
    setAcceptDrops(true);
}

PrintInkBookActionButton::~PrintInkBookActionButton() = default;

bool PrintInkBookActionButton::objectsFromMimeData(const QMimeData* data,
                                                   std::vector<boost::shared_ptr<InkBookModel>>& books,
                                                   std::vector<boost::shared_ptr<InkModel>>& inks,
                                                   std::vector<boost::shared_ptr<InkBookEntryModel>>& entries)
{
    books.clear();
    inks.clear();
    entries.clear();
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys)
        return false;
    for (const auto& key : keys->keys()) {
        if (!key)
            continue;
        if (auto entry = key->inkBookEntry()) {
            entries.push_back(entry);
            continue;
        }
        const auto object = key->colorObject();
        if (!object)
            continue;
        if (object->isInk()) {
            if (auto ink = boost::dynamic_pointer_cast<InkModel>(object))
                inks.push_back(ink);
        } else if (object->isInkBook()) {
            if (auto book = boost::dynamic_pointer_cast<InkBookModel>(object))
                books.push_back(book);
        }
    }
    return !books.empty() || !inks.empty() || !entries.empty();
}

void PrintInkBookActionButton::dragEnterEvent(QDragEnterEvent* event)
{
    std::vector<boost::shared_ptr<InkBookModel>> books;
    std::vector<boost::shared_ptr<InkModel>> inks;
    std::vector<boost::shared_ptr<InkBookEntryModel>> entries;
    if (objectsFromMimeData(event->mimeData(), books, inks, entries))
        event->acceptProposedAction();
    else
        QWidget::dragEnterEvent(event);
}

void PrintInkBookActionButton::dropEvent(QDropEvent* event)
{
    std::vector<boost::shared_ptr<InkBookModel>> books;
    std::vector<boost::shared_ptr<InkModel>> inks;
    std::vector<boost::shared_ptr<InkBookEntryModel>> entries;
    if (!objectsFromMimeData(event->mimeData(), books, inks, entries)) {
        QWidget::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // One kind is reported: entries before books before inks.
    if (!entries.empty())
        inkBookEntriesDropped(entries);
    else if (!books.empty())
        inkBooksDropped(books);
    else
        inksDropped(inks);
}

CompareActionButton* createCompareActionButton(QAction* action, QWidget* parent)
{
    return new CompareActionButton(action, parent);
}

PrintInkBookActionButton* createPrintInkBookActionButton(QAction* action, QWidget* parent)
{
    return new PrintInkBookActionButton(action, parent);
}
