// The pairs of inks a compare window shows: items (one ink each, with its
// custom name and flags), pairs of two items sharing one colour-difference
// formula, the list of pairs that always ends with one empty pair, and the
// icon-list model that shows each pair as two rows. Also the saved form of
// a pair, as session files store it.
#pragma once

#include "Widgets/IconListQtModel.h"
#include "Widgets/ItemLists.h"

#include <QColor>
#include <QString>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class InkModel;
class InksComparePair;
class InksCompareListModel;

struct InksCompareInkEntry
{
    boost::shared_ptr<InkModel> ink; // null for an empty slot
    bool hasName = false;
    std::string name;
    bool measured = false;
};

struct InksComparePairEntry
{
    InksCompareInkEntry first;
    InksCompareInkEntry second;
};

using InksComparePairEntries = std::vector<InksComparePairEntry>;

class InksCompareItem : public ItemModel
{
public:
    InksCompareItem(InksComparePair* pair, int slot);
    ~InksCompareItem() override;

    void watchChanges(boost::function<void(const ItemModel*)> notify,
                      boost::signals2::scoped_connection* connection) override;

    // Emits nothing: the callers repaint.
    void setInk(const boost::shared_ptr<InkModel>& ink, bool measured, bool isLab);
    void setName(const QVariant& name);
    // Empties the cell; the ink and its values stay behind unused.
    void clear();
    boost::shared_ptr<InkModel> ink() const { return m_ink; }
    QString displayName() const;
    QString kindText() const;

    boost::signals2::signal<void()> changed;

    double cachedDeltaE = -1.0;
    bool isLab = false;
    bool isMeasured = false;
    bool hasInk = false;
    double lab[3] = {0, 0, 0};
    QColor color;
    QString name;
    InksComparePair* pair;
    int slot;

private:
    boost::shared_ptr<InkModel> m_ink;
};

using InksCompareItemPtr = boost::shared_ptr<InksCompareItem>;

class InksComparePair : public ItemModel
{
public:
    explicit InksComparePair(const boost::shared_ptr<int>& formula);
    ~InksComparePair() override;

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool on) { m_expanded = on; }
    InksCompareItemPtr firstItem() const { return m_first; }
    InksCompareItemPtr secondItem() const { return m_second; }
    InksCompareItemPtr item(int slot) const { return slot == 0 ? m_first : m_second; }
    bool isEmpty() const;
    // -1 unless both items hold an ink.
    double deltaE() const;
    boost::shared_ptr<int> formula() const { return m_formula; }

    boost::signals2::signal<void()> changed;

private:
    bool m_expanded = true;
    InksCompareItemPtr m_first;
    InksCompareItemPtr m_second;
    boost::shared_ptr<int> m_formula;
    boost::signals2::scoped_connection m_changedConnection;
};

using InksComparePairPtr = boost::shared_ptr<InksComparePair>;

class InksCompareListModel : public IconListQtModel
{
public:
    explicit InksCompareListModel(QObject* parent = nullptr);
    ~InksCompareListModel() override;

    QColor backgroundColor() const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    InksCompareItemPtr itemOf(const QModelIndex& index) const;
};

class InksComparePairListModel : public ListModel
{
public:
    explicit InksComparePairListModel(int formula);
    ~InksComparePairListModel() override;

    InksComparePairPtr pair(int index) const;
    boost::shared_ptr<int> formula() const { return m_formula; }
    boost::shared_ptr<InksCompareListModel> itemListModel() const { return m_items; }

    // Two inks make one pair; any other count one pair per ink. The new
    // pairs go before the trailing empty pair.
    void addInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks);
    void addPairs(const InksComparePairEntries& entries);
    // Leaves exactly one empty pair, the last.
    void compactPairs();
    void appendEmptyPair();
    bool containsName(const QString& text) const;
    InksComparePairEntries pairEntries() const;

private:
    void insertBeforeLast(const std::vector<ItemModelPtr>& pairs);
    void onPairsInserted(int first, int count);
    void onPairsRemoved(int first, int count);

    boost::shared_ptr<int> m_formula;
    boost::shared_ptr<InksCompareListModel> m_items;
    boost::signals2::scoped_connection m_inserted;
    boost::signals2::scoped_connection m_removed;
};

using InksComparePairListModelPtr = boost::shared_ptr<InksComparePairListModel>;
