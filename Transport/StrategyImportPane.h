// The details pane of a colour-strategy package: every profile, dot-gain
// curve and ink the package refers to, grouped by kind (inks by ink book),
// with its state, filtered by a "SHOW:" choice.
#pragma once

#include "View/ColorObjectItem.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemGrouper.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class ColorObjectListQtModel;
class ColorObjectModel;
class ItemModel;
class QComboBox;

namespace TCMS {
struct ColTransfImportInfo;
}

class StrategyImportColorObjectItem : public ColorObjectItem
{
public:
    StrategyImportColorObjectItem(const boost::shared_ptr<ColorObjectModel>& object, int group, int state);

    int group; // 0 profile, 1 dot-gain curve, 2 ink
    int state; // 0 comes with the package, 1 already in the database, 2 error
    std::string inkBookName;
};

class StrategyImportStateColumnDelegate : public ColumnDelegate
{
public:
    explicit StrategyImportStateColumnDelegate(bool preview);
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool m_preview;
};

class StrategyImportGroupColumnDelegate : public GroupColumnDelegate
{
public:
    int compareGroups(const QModelIndex& left, const QModelIndex& right) const override;
};

class StrategyImportItemGrouper : public ItemGrouper
{
protected:
    GroupId groupIdOf(const ItemModel* item) override;
};

class StrategyImportFilterDelegate : public FilterDelegate
{
public:
    bool acceptsRow(QAbstractItemModel* sourceModel, int sourceRow, const QModelIndex& sourceParent) const override;
    bool isInactive() const override { return index == 0; }

    int index = 0;
};

class StrategyImportPane : public QWidget
{
public:
    // The import info stays the std::shared_ptr the strategy library hands out.
    StrategyImportPane(QWidget* parent, const boost::shared_ptr<ColorObjectModel>& strategy,
                       const std::shared_ptr<TCMS::ColTransfImportInfo>& info, bool preview, bool failed,
                       const QString& message);
    ~StrategyImportPane() override;

    void onStateFilterChanged(int index);

private:
    QString m_message;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    boost::shared_ptr<StrategyImportFilterDelegate> m_filter;
    QComboBox* m_states = nullptr;
};

std::vector<boost::shared_ptr<ItemModel>>
makeStrategyImportItems(const boost::shared_ptr<ColorObjectModel>& strategy,
                        const std::shared_ptr<TCMS::ColTransfImportInfo>& info, bool preview);
