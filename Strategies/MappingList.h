// The list of a strategy's ink and ink-book mappings: the two row kinds,
// the model that reads them from the strategy, its two column kinds and the
// view that takes dropped inks and ink books and reports the end of a
// mapping the user wants to change. The view never writes the strategy.
#pragma once

#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ColorObjectModel;
class InkBookModel;
class InkModel;
class StrategyModel;

enum MappingEnd {
    SourceEnd = 0,
    TargetEnd = 1
};

class MappingItem : public ItemModel
{
public:
    ~MappingItem() override;
    // 1 for an ink mapping, 0 for an ink-book mapping.
    virtual int type() const = 0;
    virtual boost::shared_ptr<InkModel> ink(MappingEnd end) const = 0;
    // An ink mapping answers the book of its ink.
    virtual boost::shared_ptr<InkBookModel> inkBook(MappingEnd end) const = 0;
    virtual std::string nameStart(MappingEnd end) const = 0;
    virtual std::string nameEnd(MappingEnd end) const = 0;
    // The name of the ink (type 1) or ink book (type 0) at an end.
    std::string name(MappingEnd end) const;
};
using MappingItemPtr = boost::shared_ptr<MappingItem>;

class InkMappingItem : public MappingItem
{
public:
    InkMappingItem(const boost::shared_ptr<InkModel>& source, const boost::shared_ptr<InkModel>& target);
    ~InkMappingItem() override;
    int type() const override { return 1; }
    boost::shared_ptr<InkModel> ink(MappingEnd end) const override;
    boost::shared_ptr<InkBookModel> inkBook(MappingEnd end) const override;
    std::string nameStart(MappingEnd end) const override;
    std::string nameEnd(MappingEnd end) const override;

private:
    const boost::shared_ptr<InkModel> m_source;
    const boost::shared_ptr<InkModel> m_target;
};
using InkMappingItemPtr = boost::shared_ptr<InkMappingItem>;

class InkBookMappingItem : public MappingItem
{
public:
    // Start and end texts: the source's is replaced by the target's.
    InkBookMappingItem(const boost::shared_ptr<InkBookModel>& source, const boost::shared_ptr<InkBookModel>& target,
                       const std::string& sourceStart, const std::string& targetStart, const std::string& sourceEnd,
                       const std::string& targetEnd);
    ~InkBookMappingItem() override;
    int type() const override { return 0; }
    boost::shared_ptr<InkModel> ink(MappingEnd end) const override;
    boost::shared_ptr<InkBookModel> inkBook(MappingEnd end) const override;
    std::string nameStart(MappingEnd end) const override;
    std::string nameEnd(MappingEnd end) const override;

private:
    const boost::shared_ptr<InkBookModel> m_source;
    const boost::shared_ptr<InkBookModel> m_target;
    const std::string m_sourceStart;
    const std::string m_targetStart;
    const std::string m_sourceEnd;
    const std::string m_targetEnd;
};
using InkBookMappingItemPtr = boost::shared_ptr<InkBookMappingItem>;

class MappingListModel : public ListQtModel
{
public:
    MappingListModel();
    ~MappingListModel() override;
    // Ink-book mappings first, each kind in the strategy's order; a null
    // strategy leaves the list empty.
    void load(const boost::shared_ptr<StrategyModel>& strategy);
    std::vector<boost::shared_ptr<InkModel>> sourceInks() const;
    std::vector<boost::shared_ptr<InkBookModel>> sourceInkBooks() const;
    MappingItemPtr mappingAt(int row) const;
};
using MappingListModelPtr = boost::shared_ptr<MappingListModel>;

// Ink-book mappings before ink mappings, then the source names ignoring case.
bool mappingLessThan(const QModelIndex& left, const QModelIndex& right);

// The MAP and TO columns: "<COMPLETE INK BOOK>" or the ink, with its icon.
class MappingMapColumnDelegate : public ColumnDelegate
{
public:
    explicit MappingMapColumnDelegate(MappingEnd end);
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;

private:
    const MappingEnd m_end;
};

class MappingInkBookColumnDelegate : public ColumnDelegate
{
public:
    explicit MappingInkBookColumnDelegate(MappingEnd end);
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int lessThan(const QModelIndex& left, const QModelIndex& right, int groupOrder, int sortOrder) const override;

private:
    const MappingEnd m_end;
};

// The four columns of the map-inks section and the mapping preview: MAP and
// INK BOOK of the source, TO and INK BOOK of the target.
ListQtModel::Columns makeMappingColumns();

class MappingListView : public ListView
{
public:
    boost::signals2::signal<void(const boost::shared_ptr<InkModel>&)> inkDropped;
    boost::signals2::signal<void(const boost::shared_ptr<InkBookModel>&)> inkBookDropped;
    boost::signals2::signal<void(const InkMappingItemPtr&, MappingEnd)> inkMappingEndActivated;
    boost::signals2::signal<void(const InkBookMappingItemPtr&, MappingEnd)> inkBookMappingEndActivated;

    explicit MappingListView(QWidget* parent = nullptr);
    ~MappingListView() override;

    void setModel(const MappingListModelPtr& model);
    MappingListModelPtr mappingModel() const { return m_model; }
    // Read-only: no drops, no activation, no selection, no pointing cursor.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    void onDoubleClicked(const QModelIndex& index);
    void onHotSpotClicked(const QModelIndex& index, const HotSpotInfo& hotSpot);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MappingListModelPtr m_model;
    bool m_readOnly = false;
    boost::shared_ptr<ColorObjectModel> m_dragged;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
