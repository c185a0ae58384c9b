// The wizard page that lists the chosen spot colours lying outside the
// gamut of the strategy's profile and lets the user tick those that the
// test charts still include. The refining wizards derive their own pages.
#pragma once

#include "View/ColorObjectItem.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectListQtModel;
class ColorObjectListView;
class ExtendedHeaderView;
class InkModel;
class InkRefinementModel;
class QLabel;
class ScopedConnection;
class WarningWidget;

// A row of the page: a spot colour's refinement item and its tick.
class SpotConversionItem : public ColorObjectItem
{
public:
    explicit SpotConversionItem(const boost::shared_ptr<InkRefinementModel>& item);
    ~SpotConversionItem() override;

    boost::shared_ptr<InkRefinementModel> refinementItem() const { return m_item; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

private:
    boost::shared_ptr<InkRefinementModel> m_item;
    bool m_checked = false;
};

class SpotConversionCheckboxColumnDelegate : public ColumnDelegate
{
public:
    SpotConversionCheckboxColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    bool setData(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value, int role) override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class SpotOutOfGamutDeltaEColumnDelegate : public ColumnDelegate
{
public:
    SpotOutOfGamutDeltaEColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class SelectOutOfGamutColorsPage : public WizardWithHistoryPage
{
public:
    SelectOutOfGamutColorsPage(QWidget* parent, int differenceFunction);
    ~SelectOutOfGamutColorsPage() override;

    // Receives the inks of the ticked rows.
    virtual void storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks);
    // Changes one row's tick.
    virtual void setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked);

    void setItems(const std::vector<boost::shared_ptr<ItemModel>>& items);
    std::vector<boost::shared_ptr<InkModel>> checkedColors() const;
    void setAllChecked(bool checked);
    void storeSelection();
    void updateHeaderCheck(bool resetOnMixed);
    void setWarning(const QString& text);

    void initializePage() override;

    ColorObjectListView* listView() const { return m_listView; }
    boost::shared_ptr<ColorObjectListQtModel> listModel() const { return m_listModel; }
    ExtendedHeaderView* header() const { return m_header; }

private:
    void onDataChanged(const QModelIndex& topLeft);

    QLabel* m_instructionLabel;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView;
    ExtendedHeaderView* m_header;
    WarningWidget* m_warning;
    boost::shared_ptr<ScopedConnection> m_dataConnection;
    boost::signals2::scoped_connection m_headerConnection;
};
