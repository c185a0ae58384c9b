// Items, pairs and the two list models of the compare window.
#include "InkBooks/InksCompareModels.h"

#include "Models/ColorLibraryContext.h"
#include "Models/InkBookModel.h"
#include "Models/InkModel.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the inks under comparison and presents them as two lists in step: a list of pairs, and a
// flat list of their cells for the view. Changes are made to the pair list, whose inserted and
// removed signals carry them over to the cell list, where pair i owns the cells 2i and 2i + 1. The
// last pair is meant to be empty as a place to drop on, so additions go in front of it and
// compactPairs() restores it. One formula value is shared by the list and its pairs, and deltaE()
// reads it at each call.
QString twoDecimals(double value) { return QString::number(std::floor(value * 100) / 100, 'g', -1); }

} // namespace

// The pair passes itself while it is still being constructed, so the pointer may only be stored
// here, not used.
InksCompareItem::InksCompareItem(InksComparePair* pair, int slot) : pair(pair), slot(slot) {}

InksCompareItem::~InksCompareItem() = default;

void InksCompareItem::watchChanges(boost::function<void(const ItemModel*)> notify,
                                   boost::signals2::scoped_connection* connection)
{
    *connection = changed.connect([notify, this] { notify(this); });
}

// Fills the cell and drops any custom name, so a caller that wants to keep one has to call
// setName() afterwards.
void InksCompareItem::setInk(const boost::shared_ptr<InkModel>& ink, bool measured, bool lab)
{
    isMeasured = measured;
    isLab = lab;
    hasInk = true;
    m_ink = ink;
    name = QString();
    if (ink) {
        const auto values = ink->lab();
        std::copy(values.begin(), values.end(), this->lab);
    }
    double rgb[3] = {0, 0, 0};
    ColorLibraryContext::instance().labToRgb(this->lab, rgb, 1);
    // The fraction is cut off and the result kept within a byte: 0.5 gives 127, 1.02 gives 260 and
    // so 255, and -0.1 gives 0. Colours outside the RGB range thus end at its edge instead of
    // making an invalid QColor.
    auto byte = [](double v) { return std::clamp(int(v * 255), 0, 255); };
    color = QColor(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]), 255);
}

void InksCompareItem::setName(const QVariant& value) { name = value.toString(); }

void InksCompareItem::clear()
{
    // Ink, Lab values and colour stay behind, so readers have to test hasInk before they use them.
    hasInk = false;
    name = QString();
}

QString InksCompareItem::displayName() const
{
    if (!hasInk)
        return QString();
    if (!name.isEmpty())
        return name;
    return m_ink ? QString::fromStdString(m_ink->name()) : QString();
}

QString InksCompareItem::kindText() const
{
    if (!hasInk || !m_ink)
        return QString();
    // The order decides: a measured ink reads MEASURED even if it is also a Lab ink or belongs to
    // a book.
    if (isMeasured)
        return translateToQString("MEASURED");
    if (isLab)
        return translateToQString("LAB INK");
    if (const auto book = m_ink->inkBook())
        return QString::fromStdString(book->name());
    return translateToQString("<UNREGISTERED>");
}

InksComparePair::InksComparePair(const boost::shared_ptr<int>& formula)
    : m_first(boost::make_shared<InksCompareItem>(this, 0)), m_second(boost::make_shared<InksCompareItem>(this, 1)),
      m_formula(formula)
{
    // The bubble lies across both cells and depends on both inks, so a change of the pair has to
    // be announced by each of its items.
    m_changedConnection = changed.connect([this] {
        m_first->changed();
        m_second->changed();
    });
}

InksComparePair::~InksComparePair() = default;

bool InksComparePair::isEmpty() const { return !m_first->hasInk && !m_second->hasInk; }

double InksComparePair::deltaE() const
{
    // -1 can stand for "no value" because a colour difference is never negative; the delegate
    // shows it as "-".
    if (!m_first->hasInk || !m_second->hasInk || !m_first->ink() || !m_second->ink())
        return -1.0;
    // The values come from the inks themselves, not from the copies made in setInk(). The local
    // arrays keep the data alive for the call below.
    const auto a = m_first->ink()->lab(), b = m_second->ink()->lab();
    const double dE = ColorLibraryContext::instance().deltaE(a.data(), b.data(), m_formula ? *m_formula : 0);
    // The library's failure has been logged; the bubble then reads "-".
    return std::isnan(dE) ? -1.0 : dE;
}

InksCompareListModel::InksCompareListModel(QObject* parent) : IconListQtModel(parent) {}

InksCompareListModel::~InksCompareListModel() = default;

QColor InksCompareListModel::backgroundColor() const { return QColor(Qt::white); }

InksCompareItemPtr InksCompareListModel::itemOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    return boost::dynamic_pointer_cast<InksCompareItem>(at(index.row()));
}

QVariant InksCompareListModel::data(const QModelIndex& index, int role) const
{
    QVariant base = IconListQtModel::data(index, role);
    // The base class answers first; the roles below are filled in only where it has nothing to
    // give.
    if (base.isValid() || !index.isValid())
        return base;
    const InksCompareItemPtr item = itemOf(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::EditRole:
    case Qt::ToolTipRole: return item->displayName();
    case Qt::WhatsThisRole:
        // Lab values are rounded down to two decimals, so -1.234 reads -1.24. The last number is
        // the delta E of the latest painting, not a fresh result.
        return item->displayName() + " " + item->kindText()
               + QStringLiteral(" Lab { %1, %2, %3}")
                     .arg(twoDecimals(item->lab[0]), twoDecimals(item->lab[1]), twoDecimals(item->lab[2]))
               + QStringLiteral(" RGB { %1, %2, %3}")
                     .arg(item->color.red())
                     .arg(item->color.green())
                     .arg(item->color.blue())
               + QStringLiteral(" %1").arg(item->cachedDeltaE, 0, 'g', -1);
    default: return {};
    }
}

QStringList InksCompareListModel::mimeTypes() const { return {colorObjectKeyArrayMimeType()}; }

QMimeData* InksCompareListModel::mimeData(const QModelIndexList& indexes) const
{
    ColorObjectKeyArray keys;
    for (const QModelIndex& index : indexes) {
        const InksCompareItemPtr item = itemOf(index);
        // Empty cells are left out, so a selection of one filled and one empty cell still yields
        // the single key that the list accepts in a drop.
        if (!item || !item->hasInk || !item->ink())
            continue;
        ColorObjectKeyPtr key = makeColorObjectKey(item->ink());
        key->setValue(0, item->displayName());
        // Position 0 always holds the displayed name, so this flag is needed to tell a name given
        // by the user from the ink's own.
        key->setValue(1, !item->name.isEmpty());
        key->setValue(2, item->isMeasured);
        key->setValue(3, item->isLab);
        keys.push_back(key);
    }
    return new ColorObjectKeyArrayMimeData(keys);
}

Qt::ItemFlags InksCompareListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = IconListQtModel::flags(index);
    const InksCompareItemPtr item = itemOf(index);
    // An empty cell has no name to edit and no ink to drag.
    if (item && item->hasInk)
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return flags;
}

InksComparePairListModel::InksComparePairListModel(int formula)
    : m_formula(boost::make_shared<int>(formula)), m_items(boost::make_shared<InksCompareListModel>())
{
    // Both connections have to exist before the first pair is appended, or its two cells would
    // never reach the cell list.
    m_inserted = inserted.connect([this](int first, int count) { onPairsInserted(first, count); });
    m_removed = removed.connect([this](int first, int count) { onPairsRemoved(first, count); });
    appendEmptyPair();
}

InksComparePairListModel::~InksComparePairListModel() = default;

InksComparePairPtr InksComparePairListModel::pair(int index) const
{
    return boost::dynamic_pointer_cast<InksComparePair>(at(index));
}

void InksComparePairListModel::onPairsInserted(int first, int count)
{
    for (int j = 0; j < count; ++j) {
        const InksComparePairPtr p = pair(first + j);
        // Pairs are handled in rising order, so each position exists when it is used: two pairs
        // inserted at 3 put their cells at 6 and then at 8.
        m_items->insert(2 * (first + j), {p->firstItem(), p->secondItem()});
    }
}

void InksComparePairListModel::onPairsRemoved(int first, int count) { m_items->remove(2 * first, 2 * count); }

void InksComparePairListModel::appendEmptyPair() { appendItem(boost::make_shared<InksComparePair>(m_formula)); }

void InksComparePairListModel::insertBeforeLast(const std::vector<ItemModelPtr>& pairs)
{
    // With three pairs the new ones go in at index 2 and the trailing pair moves behind them. The
    // lower bound of 0 covers an empty list.
    if (!pairs.empty())
        insert(std::max(0, size() - 1), pairs);
}

void InksComparePairListModel::addInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks)
{
    std::vector<ItemModelPtr> pairs;
    // Exactly two inks are compared with each other. Any other number gives each ink a pair of its
    // own with the second cell free: three inks make three pairs.
    if (inks.size() == 2) {
        auto p = boost::make_shared<InksComparePair>(m_formula);
        p->firstItem()->setInk(boost::dynamic_pointer_cast<InkModel>(inks[0]), false, false);
        p->secondItem()->setInk(boost::dynamic_pointer_cast<InkModel>(inks[1]), false, false);
        pairs.push_back(p);
    } else {
        for (const auto& ink : inks) {
            auto p = boost::make_shared<InksComparePair>(m_formula);
            p->firstItem()->setInk(boost::dynamic_pointer_cast<InkModel>(ink), false, false);
            pairs.push_back(p);
        }
    }
    insertBeforeLast(pairs);
}

void InksComparePairListModel::addPairs(const InksComparePairEntries& entries)
{
    std::vector<ItemModelPtr> pairs;
    for (const auto& entry : entries) {
        if (!entry.first.ink && !entry.second.ink)
            continue;
        auto p = boost::make_shared<InksComparePair>(m_formula);
        const InksCompareInkEntry* slots[2] = {&entry.first, &entry.second};
        for (int i = 0; i < 2; ++i)
            if (slots[i]->ink)
                p->item(i)->setInk(slots[i]->ink, slots[i]->measured, slots[i]->ink->definitionType() == 0);
        pairs.push_back(p);
    }
    insertBeforeLast(pairs);
}

void InksComparePairListModel::compactPairs()
{
    // The last pair is not looked at here. After a removal the next pair has moved to i, so the
    // index advances only when a pair is kept: A, empty, B becomes A, B, and the step below then
    // adds a new empty pair.
    for (int i = 0; i < size() - 1;) {
        if (pair(i)->isEmpty())
            removeAt(i);
        else
            ++i;
    }
    if (size() == 0) {
        appendEmptyPair();
    } else if (!pair(size() - 1)->isEmpty()) {
        // Has to be read before appending, because afterwards size() - 1 means the new pair. The
        // new pair then looks like the one above it.
        const bool expanded = pair(size() - 1)->isExpanded();
        appendEmptyPair();
        pair(size() - 1)->setExpanded(expanded);
    }
}

bool InksComparePairListModel::containsName(const QString& text) const
{
    // Compares the displayed names, whether custom or the ink's own. An empty cell displays an
    // empty name, so an empty text is found as soon as one cell is free.
    for (int i = 0; i < size(); ++i) {
        const InksComparePairPtr p = pair(i);
        if (QString::localeAwareCompare(p->firstItem()->displayName(), text) == 0
            || QString::localeAwareCompare(p->secondItem()->displayName(), text) == 0)
            return true;
    }
    return false;
}

InksComparePairEntries InksComparePairListModel::pairEntries() const
{
    InksComparePairEntries entries;
    for (int i = 0; i < size(); ++i) {
        const InksComparePairPtr p = pair(i);
        // Unused pairs, such as the trailing one, are not listed; a half-filled pair is, with its
        // other side left at the defaults.
        if (p->isEmpty())
            continue;
        InksComparePairEntry entry;
        InksCompareInkEntry* slots[2] = {&entry.first, &entry.second};
        for (int s = 0; s < 2; ++s) {
            const InksCompareItemPtr item = p->item(s);
            if (!item->hasInk)
                continue;
            slots[s]->ink = item->ink();
            slots[s]->hasName = !item->name.isEmpty();
            slots[s]->name = item->displayName().toStdString();
            slots[s]->measured = item->isMeasured;
        }
        entries.push_back(entry);
    }
    return entries;
}
