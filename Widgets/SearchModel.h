// The state of a search bar and the row filter it makes: a typed text matched
// against the switched-on texts of each row, an exclusive choice from filter
// sections, an optional base filter, and the search field's drop-down menu.
#pragma once

#include "AppServices/Signals.h"
#include "Widgets/SortFilterProxyQtModel.h"

#include <QModelIndex>
#include <QPointer>
#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <map>
#include <vector>

class QAction;
class QMenu;
class ScopedConnection;
class FilterByItemSection;

class MatchAgainstTextItem
{
public:
    // A null action: the choice is always on.
    explicit MatchAgainstTextItem(QAction* action);
    virtual ~MatchAgainstTextItem();

    // The texts of the row (column 0) that the search text is matched against.
    virtual std::vector<QString> texts(const QModelIndex& index) const = 0;
    QAction* action() const { return action_; }
    bool isOn() const;

private:
    QAction* action_;
};

class MatchAgainstTextSection
{
public:
    std::vector<boost::shared_ptr<MatchAgainstTextItem>> items;
};

class FilterByItem
{
public:
    // Without an action the choice takes no part in the menu.
    FilterByItem(FilterByItemSection* section, QAction* action);
    virtual ~FilterByItem();

    virtual bool accepts(const QModelIndex& index) const = 0;
    FilterByItemSection* section() const { return section_; }
    QAction* action() const { return action_; }

private:
    FilterByItemSection* section_;
    QAction* action_;
};

class FilterByItemSection
{
public:
    explicit FilterByItemSection(const QString& name);

    QString name() const { return name_; }
    void setLabel(const QString& label) { label_ = label; }
    QString label() const { return label_; }
    void addItem(const boost::shared_ptr<FilterByItem>& item) { items_.push_back(item); }
    const std::vector<boost::shared_ptr<FilterByItem>>& items() const { return items_; }
    QString menuTitle() const;

private:
    QString name_;
    QString label_;
    std::vector<boost::shared_ptr<FilterByItem>> items_;
};

class SearchModel : public FilterDelegate
{
public:
    boost::signals2::signal<void(boost::shared_ptr<MatchAgainstTextItem>)> matchAgainstToggled;
    boost::signals2::signal<void(boost::shared_ptr<FilterByItem>)> itemFilterChanged;
    boost::signals2::signal<void()> itemFilterCleared;

    SearchModel();
    ~SearchModel() override;

    void setText(const QString& text);
    QString text() const { return text_; }
    void addMatchAgainstItem(const boost::shared_ptr<MatchAgainstTextItem>& item);
    boost::shared_ptr<MatchAgainstTextSection> matchAgainstItems() const { return matchAgainst; }
    // Items added to the section later are not connected.
    void addFilterSection(const boost::shared_ptr<FilterByItemSection>& section);
    const std::vector<boost::shared_ptr<FilterByItemSection>>& filterSections() const { return sections; }
    boost::shared_ptr<FilterByItem> itemFilter() const { return itemFilter_; }
    void clearItemFilter();
    void dropItemFilter();
    void setBaseFilter(const boost::shared_ptr<FilterDelegate>& filter, bool searchBypassesBaseFilter);
    boost::shared_ptr<FilterDelegate> baseFilter() const { return baseFilter_; }
    // Forgets everything the screen set up, silently.
    void clearFilters();
    // Builds the search menu into a menu; empty when there is nothing to offer.
    boost::function<void(QMenu*)> menuBuilder();

    bool acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const override;
    bool isInactive() const override;

private:
    void buildMenu(QMenu* menu);
    void forgetMenu();
    void onItemTriggered(const boost::shared_ptr<FilterByItem>& item);
    void onMatchAgainstToggled(const boost::shared_ptr<MatchAgainstTextItem>& item);
    void dropItemFilterSilently();
    void uncheckItemsExcept(const FilterByItem* keep);

    QString text_;
    boost::shared_ptr<MatchAgainstTextSection> matchAgainst;
    std::vector<boost::shared_ptr<FilterByItemSection>> sections;
    boost::shared_ptr<FilterByItem> itemFilter_;
    std::vector<boost::shared_ptr<ScopedConnection>> itemConnections;
    std::vector<boost::shared_ptr<ScopedConnection>> matchConnections;
    // Guarded: the menu owns these entries and may be deleted without hiding.
    QPointer<QAction> doNotFilterAction;
    std::map<const FilterByItemSection*, QPointer<QAction>> sectionActions;
    boost::shared_ptr<ScopedConnection> doNotFilterConnection;
    boost::shared_ptr<ScopedConnection> menuHideConnection;
    boost::shared_ptr<FilterDelegate> baseFilter_;
    bool searchBypassesBaseFilter = true;
    boost::signals2::scoped_connection baseFilterConnection;
};
