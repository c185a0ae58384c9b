// The editable ink list of the colour-strategy editor: plus opens the
// colour-object selector, minus removes the selected rows, and drops and
// paste add the inks that are neither listed nor excluded.
#include "WizardParts/InksSelectorWidget.h"

#include "Models/InkModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/InkColumnDelegates.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/WidgetHolder.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

// Matches by key, so another instance of a listed ink counts as present. A null object is never
// present.
bool hasChildWithKey(ColorObjectWithChildrenModel& group, const ColorObjectModelPtr& object)
{
    return object && group.findChild(object->key()).first != nullptr;
}

} // namespace

// Only stores the owner pointer, because the widget is still under construction when it creates
// the group.
InksSelectorGroup::InksSelectorGroup(InksSelectorWidget* owner) : ColorObjectGroupModel(std::string()), m_owner(owner)
{}

InksSelectorGroup::~InksSelectorGroup() = default;

// The shared rule for drops and paste. The null test comes first because the later tests use the
// object.
bool InksSelectorGroup::isAddable(const ColorObjectModelPtr& object)
{
    return object && object->isInk() && !hasChildWithKey(*this, object) && !m_owner->isExcluded(object);
}

bool InksSelectorGroup::acceptsObjects(const ColorObjectModelList& objects)
{
    // One addable object is enough to accept a whole drop. Of a listed ink, a non-ink and a new
    // ink, the drop is accepted and filterObjectsToStore then leaves only the new ink.
    return std::any_of(objects.begin(), objects.end(), [this](const ColorObjectModelPtr& o) { return isAddable(o); });
}

// Paste is offered whatever the clipboard holds; filterObjectsToStore decides what gets in.
bool InksSelectorGroup::canPaste() const { return true; }

void InksSelectorGroup::filterObjectsToStore(ColorObjectModelList& objects)
{
    objects.erase(
        std::remove_if(objects.begin(), objects.end(), [this](const ColorObjectModelPtr& o) { return !isAddable(o); }),
        objects.end());
}

// Does not check the objects itself, so they must have passed filterObjectsToStore. The group is
// filled before the signals, so handlers that call inks() see the new entries, and inksAdded comes
// before changed.
void InksSelectorGroup::storeObjects(const ColorObjectModelList& objects)
{
    addChildren(objects);
    m_owner->inksAdded(objects);
    m_owner->changed();
}

InksSelectorWidget::InksSelectorWidget(QWidget* parent)
    : QWidget(parent), m_listView(new ColorObjectListView(this)),
      m_listModel(boost::make_shared<ColorObjectListQtModel>(0)), m_group(boost::make_shared<InksSelectorGroup>(this)),
      m_holder(new WidgetHolder<PlusMinusButton>(this))
{
    m_listView->setFrameStyle(QFrame::Box);
    auto name = makeInkNameColumnDelegate();
    name->setWidth(150);
    m_listModel->setColumns({name, makeInkBookNameColumnDelegate()});
    m_listModel->setParentModel(m_group);
    m_listView->setListModel(m_listModel);
    // A new editable list takes drops and paste at once: waiting for a switch
    // from read-only would leave the strategy editor's list closed.
    m_listView->setPasteTarget(true);
    m_listView->setAcceptDrops(true);

    auto* button = new PlusMinusButton;
    m_holder->setWidget(button);
    m_holder->holderLayout()->setContentsMargins(0, 4, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_listView, 0);
    layout->addWidget(m_holder, 0, Qt::AlignLeft);

    // The handlers capture this without tracking. That holds because the button belongs to the
    // holder, which is a child of this widget.
    button->plusClicked.connect([this] { onPlusClicked(); });
    button->minusClicked.connect([this] { onMinusClicked(); });
}

InksSelectorWidget::~InksSelectorWidget()
{
    // The list view goes with the Qt children; the group must stop reporting
    // to a widget that is being destroyed.
    m_listModel->setParentModel(nullptr);
}

void InksSelectorWidget::setSelectorContext(const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    m_context = context;
}

void InksSelectorWidget::setSelectorMessage(const QString& message) { m_message = message; }

void InksSelectorWidget::setExclusionFilter(const ExclusionFilter& filter) { m_exclusion = filter; }

InksSelectorWidget::ExclusionFilter InksSelectorWidget::exclusionFilter() const { return m_exclusion; }

bool InksSelectorWidget::isExcluded(const boost::shared_ptr<ColorObjectModel>& object) const
{
    // An empty boost::function throws when called, so it is tested first.
    return m_exclusion && m_exclusion(object);
}

PlusMinusButton* InksSelectorWidget::plusMinusButton() const { return m_holder->widget(); }

void InksSelectorWidget::setReadOnly(bool readOnly)
{
    // The early return relies on the constructor having set up the editable state that m_readOnly
    // = false stands for.
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    // Also turns row selection off, so a read-only list can be looked at but not selected from.
    m_listView->setSelectionMode(readOnly ? QAbstractItemView::NoSelection : QAbstractItemView::ExtendedSelection);
    m_listView->setPasteTarget(!readOnly);
    m_listView->setAcceptDrops(!readOnly);
    m_holder->setVisible(!readOnly);
}

void InksSelectorWidget::setInks(const Inks& inks)
{
    // Takes the list as given: neither duplicates nor excluded inks are filtered out here.
    m_group->setChildren(inks);
    changed();
}

InksSelectorWidget::Inks InksSelectorWidget::inks() const { return m_group->children(); }

// Does not consult the exclusion filter and does not emit inksAdded. Null entries are passed over
// without affecting the result.
bool InksSelectorWidget::addInks(const Inks& inks)
{
    bool result = true;
    for (const auto& ink : inks) {
        if (!ink)
            continue;
        // Each ink is checked against the list as it has grown so far. With A listed, adding A, B,
        // B leaves A, B and returns false.
        if (hasChildWithKey(*m_group, ink))
            result = false;
        else
            m_group->addChild(ink);
    }
    changed();
    return result;
}

bool InksSelectorWidget::removeInks(const Inks& inks)
{
    bool result = true;
    for (const auto& ink : inks) {
        if (!ink)
            continue;
        // The position is looked up anew for each ink, since every removal can shift the ones
        // behind it.
        const auto found = m_group->findChild(ink->key());
        if (found.first)
            m_group->removeChild(found.second);
        else
            result = false;
    }
    changed();
    return result;
}

// Runs the selector and adds what was chosen. Unlike addInks, it emits inksAdded as well as
// changed.
void InksSelectorWidget::onPlusClicked()
{
    // Declared outside the block so that it outlives the dialog: the dialog is destroyed before
    // the signals run, and handlers never execute with it still open.
    Inks kept;
    {
        ColorObjectsSelectorDialog dialog(this);
        dialog.setMessageText(m_message);
        dialog.setItemFilter(m_exclusion);
        const std::vector<InkModelPtr> chosen = selectColorObjects<InkModel>(&dialog, m_context);
        const Inks& held = m_group->children();
        // Drops nulls, listed inks and repeats within the choice. Additions are collected first
        // and made after the loop, so the group's list does not change while it is being searched.
        for (const auto& ink : chosen)
            if (ink && std::find(held.begin(), held.end(), ink) == held.end()
                && std::find(kept.begin(), kept.end(), ink) == kept.end())
                kept.push_back(ink);
        if (!kept.empty())
            m_group->addChildren(kept);
    }
    if (kept.empty())
        return;
    inksAdded(kept);
    changed();
}

void InksSelectorWidget::onMinusClicked()
{
    QItemSelectionModel* selection = m_listView->selectionModel();
    if (!selection)
        return;
    // Asking for column 0 yields one index per selected row, so an ink is not collected once for
    // each column.
    const QModelIndexList rows = selection->selectedRows(0);
    Inks removed;
    // The inks are collected before the rows are removed, because the indexes no longer lead to
    // them afterwards. The shared pointers keep the inks alive for the inksRemoved handlers.
    for (const auto& index : rows)
        if (const ColorObjectItemPtr item = colorObjectItemFromIndex(index))
            removed.push_back(item->colorObject());
    m_listModel->removeIndexes(rows);
    if (removed.empty())
        return;
    inksRemoved(removed);
    changed();
}
