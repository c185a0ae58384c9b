// The search bar of explorers and selectors: a search field with an optional
// menu, and under it an indicator naming the item filter in force with a
// button that removes it. It shows a search model and feeds it the typed text
// half a second after the last key stroke.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/WidgetHolder.h"

#include <QString>
#include <QWidget>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class FilterByItem;
class PixmapButton;
class PopupMenu;
class QLabel;
class QMenu;
class QTimer;
class SearchModel;
namespace UiExtras {
class SearchField;
}

class FilterWidget : public QWidget
{
public:
    explicit FilterWidget(QWidget* parent);
    ~FilterWidget() override;

    PixmapButton* removeButton() const { return removeButton_; }
    QLabel* label() const { return label_; }

private:
    PixmapButton* removeButton_;
    QLabel* label_;
};

class SearchWidget : public QWidget
{
public:
    boost::signals2::signal<void(const QString&)> searchTextChanged;
    // The user removed the item filter.
    boost::signals2::signal<void()> filterRemoved;

    // A non-empty name goes to the field's inner widget.
    SearchWidget(QWidget* parent, const QString& fieldObjectName);
    ~SearchWidget() override;

    void setSearchModel(const boost::shared_ptr<SearchModel>& model);
    boost::shared_ptr<SearchModel> searchModel() const { return model_; }
    QString searchText() const;
    void setSearchText(const QString& text);
    // Reports the emptied text at once when there was any.
    void clearSearch();
    void setPlaceholderText(const QString& text);
    const QString& placeholderText() const { return placeholderText_; }
    void setMenuBuilder(const boost::function<void(PopupMenu*)>& builder);
    void setFilterIndicator(bool visible, const QString& text);
    bool isFilterIndicatorShown() const;
    void setFilterRowReserved(bool reserved);
    bool isFilterRowReserved() const { return filterRowReserved_; }

    UiExtras::SearchField* searchField() const { return searchField_; }
    FilterWidget* filterWidget() const { return filterHolder_->widget(); }

private:
    void onSearchFieldChanged();
    void onSearchTimeout();
    void onShowMenu(const QPoint& position);
    void onItemFilterSet(const boost::shared_ptr<FilterByItem>& filter);
    void onItemFilterRemoved();
    void onRemoveFilterClicked();
    void updateMinimumHeight();

    boost::shared_ptr<SearchModel> model_;
    boost::signals2::scoped_connection filterSetConnection;
    boost::signals2::scoped_connection filterRemovedConnection;
    boost::signals2::scoped_connection textToModelConnection;
    boost::signals2::scoped_connection removeToModelConnection;
    QString placeholderText_;
    UiExtras::SearchField* searchField_;
    WidgetHolder<FilterWidget>* filterHolder_;
    bool filterRowReserved_ = false;
    QTimer* searchTimer;
    boost::function<void(PopupMenu*)> menuBuilder;
};
