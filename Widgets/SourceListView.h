// The narrow section lists of the side bars (preferences sections, library
// sections of the colour-object views): one 22-pixel row per entry with an
// icon, a title and an optional count badge, drawn in their own blue-grey
// look, under an optional bold title and a disclosure triangle that folds
// the list away.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <boost/shared_ptr.hpp>

#include <vector>

class DisclosureTriangle;
class QLabel;
class ScopedConnection;
class ToolLabel;

class SourceListItem : public ItemModel
{
public:
    SourceListItem();
    explicit SourceListItem(const QString& text);
    ~SourceListItem() override;

    // The badge (or other picture) at the row's right end for a paint state;
    // the fallback when that one is null.
    QPixmap statePixmap(const ItemPaintState& state) const;
    void setStatePixmap(const ItemPaintState& state, const QPixmap& pixmap);

    QPixmap icon;
    QString text;
    QString toolTip;
    QPixmap fallbackStatePixmap;

private:
    static int slot(const ItemPaintState& state);

    // Not selected and active, not selected and inactive, selected and
    // active, selected and inactive.
    QPixmap statePixmaps[4];
};

class SourceListModel : public QAbstractTableModel
{
public:
    explicit SourceListModel(QObject* parent = nullptr);
    ~SourceListModel() override;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    virtual QPixmap pixmap(int row) const = 0;
    virtual QPixmap statePixmap(int row, const ItemPaintState& state) const = 0;
    virtual QString text(int row) const = 0;
    virtual QString toolTip(int row) const = 0;

    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return backgroundColour; }

protected:
    // Both columns of every row report a change.
    void allRowsChanged();

private:
    QColor backgroundColour;
};

class DefaultSourceListModel : public SourceListModel
{
public:
    explicit DefaultSourceListModel(QObject* parent = nullptr);
    ~DefaultSourceListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QPixmap pixmap(int row) const override;
    QPixmap statePixmap(int row, const ItemPaintState& state) const override;
    QString text(int row) const override;
    QString toolTip(int row) const override;

    // Null out of range.
    boost::shared_ptr<SourceListItem> item(int row) const;
    void appendItem(const boost::shared_ptr<SourceListItem>& item);
    void appendItem(const QString& text);
    // False, and nothing inserted, for a row below 0 or past the last row.
    bool insertItem(int row, const QString& text);
    bool removeItem(int row);
    void clear();

    // Each does nothing for a row out of range.
    void setIcon(int row, const QPixmap& pixmap);
    void setText(int row, const QString& text);
    void setToolTip(int row, const QString& text);
    void setFallbackStatePixmap(int row, const QPixmap& pixmap);
    void setStatePixmap(int row, const ItemPaintState& state, const QPixmap& pixmap);
    // A count badge in every selection and window state; 0 removes it.
    void setBadgeNumber(int row, int number);

    void setDefaultPixmap(const QPixmap& pixmap);
    QPixmap defaultPixmap() const { return defaultPixmap_; }

private:
    // Stores through change and reports the row changed; false out of range.
    template <class Change>
    bool changeItem(int row, Change change);

    QPixmap defaultPixmap_;
    std::vector<boost::shared_ptr<SourceListItem>> items;
};

// Filters by an exchangeable filter and keeps the source order.
class SimpleSortFilterProxyModel : public QSortFilterProxyModel
{
public:
    explicit SimpleSortFilterProxyModel(QObject* parent = nullptr);
    ~SimpleSortFilterProxyModel() override;

    // Rows are filtered again when the filter reports a change, not when it is set.
    void setFilter(const boost::shared_ptr<FilterDelegate>& filter);
    boost::shared_ptr<FilterDelegate> filter() const { return filter_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    boost::shared_ptr<FilterDelegate> filter_;
    boost::shared_ptr<ScopedConnection> filterConnection;
};

class SourceListItemView : public QTableView
{
public:
    explicit SourceListItemView(QWidget* parent);
    ~SourceListItemView() override;

    // The selection keeps its active look while the window is active,
    // whether or not the list has the focus.
    void onFocusChanged();

    static QBrush selectionGradient();
    static QBrush inactiveSelectionGradient();

    // As wide as its rows' icons and titles, not Qt's 256 pixels of a
    // scroll area, so that a narrow side bar shows the list whole.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Home and End go to the first and last row, as in any list; a table's
    // go to the first and last column.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    bool activeSelectionInInactiveGroup = false;
    QPalette savedPalette;
    boost::shared_ptr<ScopedConnection> focusConnection;
};

class SourceListItemDelegate : public ColumnItemDelegate
{
public:
    explicit SourceListItemDelegate(QAbstractItemView* owner);

protected:
    int rightWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintRight(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& rect) const override;

private:
    // False when the index belongs to no source list model.
    bool statePixmap(const QStyleOptionViewItem& option, const QModelIndex& index, QPixmap* pixmap) const;
};

class SourceListView : public QWidget
{
public:
    boost::signals2::signal<void(bool expanded)> expandedChanged;

    SourceListView(QWidget* parent, const QString& title, bool collapsible);
    ~SourceListView() override;

    // A null model is ignored.
    void setModel(const boost::shared_ptr<SourceListModel>& model);
    boost::shared_ptr<SourceListModel> model() const { return model_; }
    void setFilter(const boost::shared_ptr<FilterDelegate>& filter);
    void setBackgroundColor(const QColor& color);
    void setHeaderPixmap(const QPixmap& pixmap);
    SourceListItemView* itemView() const { return itemView_; }
    SimpleSortFilterProxyModel* proxy() const { return proxy_; }
    DisclosureTriangle* triangle() const { return triangle_; }
    ToolLabel* titleLabel() const { return titleLabel_; }
    void fitWidthToContents();

private:
    int indentWidth() const;
    void setUpColumns();
    void fitHeightToRows();

    QColor backgroundColour;
    boost::shared_ptr<SourceListModel> model_;
    boost::shared_ptr<ScopedConnection> rowsInsertedConnection;
    boost::shared_ptr<ScopedConnection> rowsRemovedConnection;
    DisclosureTriangle* triangle_ = nullptr;
    ToolLabel* titleLabel_ = nullptr;
    QLabel* headerPixmapLabel = nullptr;
    SourceListItemView* itemView_ = nullptr;
    boost::shared_ptr<FilterDelegate> filter_;
    SimpleSortFilterProxyModel* proxy_ = nullptr;
};
