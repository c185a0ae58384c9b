// Gamut action button: reading dragged strategies and inks, and reporting
// a drop (strategies win over inks).
#include "View/GamutActionButton.h"

#include "View/ColorObjectKeys.h"

#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"

#include <QDragEnterEvent>
#include <QDropEvent>

// Decides whether a drag carries strategies or inks the button can use, and on a drop hands them
// on through one of two signals. Both event handlers go through the same read of the mime data, so
// a drag is accepted on entry by the same test that the drop applies later. Nothing is kept
// between the two events: the drop reads the data afresh.
GamutActionButton::GamutActionButton(QAction* action, QWidget* parent) : ToolBarActionButton(action, parent, false)
{
    setAcceptDrops(true);
}

GamutActionButton::~GamutActionButton() = default;

GamutActionButton* createGamutActionButton(QAction* action, QWidget* parent)
{
    return new GamutActionButton(action, parent);
}

bool GamutActionButton::readDrag(const QMimeData* data, Strategies& strategies, Inks& inks)
{
    // Both lists are emptied first, so a caller gets only this drag's objects, even when the
    // result is false.
    strategies.clear();
    inks.clear();
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || keys->keys().empty())
        return false;
    for (const ColorObjectKeyPtr& key : keys->keys()) {
        // A null key, or one that yields no object, is passed over without failing the rest of the
        // drag.
        const ColorObjectModelPtr object = key ? key->colorObject() : ColorObjectModelPtr();
        if (!object)
            continue;
        // The casts are checked: a kind answer alone does not make the type.
        if (object->isStrategy()) {
            const auto strategy = boost::dynamic_pointer_cast<StrategyModel>(object);
            if (strategy && !strategy->hasFlag0x20())
                strategies.push_back(strategy);
        } else if (object->isInk()) {
            if (const auto ink = boost::dynamic_pointer_cast<InkModel>(object))
                inks.push_back(ink);
        } else if (object->isInkBook()) {
            if (const auto book = boost::dynamic_pointer_cast<InkBookModel>(object)) {
                // The book's inks are appended without a check for duplicates: an ink dragged both
                // alone and within its book is listed twice.
                const int count = book->numEntries();
                for (int i = 0; i < count; ++i)
                    if (const auto ink = boost::dynamic_pointer_cast<InkModel>(book->entryAt(i)))
                        inks.push_back(ink);
            }
        }
    }
    return !strategies.empty() || !inks.empty();
}

void GamutActionButton::dragEnterEvent(QDragEnterEvent* event)
{
    Strategies strategies;
    Inks inks;
    if (readDrag(event->mimeData(), strategies, inks))
        event->acceptProposedAction();
    else
        QWidget::dragEnterEvent(event);
}

void GamutActionButton::dropEvent(QDropEvent* event)
{
    Strategies strategies;
    Inks inks;
    if (!readDrag(event->mimeData(), strategies, inks)) {
        QWidget::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    // Only one signal fires per drop, so inks dragged along with a strategy go unreported. The
    // other branch has at least one ink, since the read succeeded.
    if (!strategies.empty())
        strategiesDropped(strategies);
    else
        inksDropped(inks);
}
