// Row acceptance of the search model, its exclusive filter choices and the
// drop-down menu it builds for the search field.
#include "Widgets/SearchModel.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/ToggleControls.h"

#include <QAction>
#include <QMenu>
#include <QWidgetAction>

MatchAgainstTextItem::MatchAgainstTextItem(QAction* action) : action_(action) {}
MatchAgainstTextItem::~MatchAgainstTextItem() = default;

bool MatchAgainstTextItem::isOn() const { return !action_ || action_->isChecked(); }

FilterByItem::FilterByItem(FilterByItemSection* section, QAction* action) : section_(section), action_(action) {}
FilterByItem::~FilterByItem() = default;

FilterByItemSection::FilterByItemSection(const QString& name) : name_(name) {}

QString FilterByItemSection::menuTitle() const { return label_.isEmpty() ? translate("%1 IS").arg(name_) : label_; }

SearchModel::SearchModel() : matchAgainst(new MatchAgainstTextSection) {}

SearchModel::~SearchModel() = default;

void SearchModel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    changed();
}

void SearchModel::addMatchAgainstItem(const boost::shared_ptr<MatchAgainstTextItem>& item)
{
    matchAgainst->items.push_back(item);
    if (QAction* action = item->action())
        matchConnections.push_back(makeScopedQtConnection(
            sigfwd::connect(action, &QAction::toggled, [this, item](bool) { onMatchAgainstToggled(item); })));
}

void SearchModel::addFilterSection(const boost::shared_ptr<FilterByItemSection>& section)
{
    sections.push_back(section);
    for (const auto& item : section->items()) {
        if (QAction* action = item->action())
            itemConnections.push_back(makeScopedQtConnection(
                sigfwd::connect(action, &QAction::triggered, [this, item] { onItemTriggered(item); })));
    }
}

void SearchModel::uncheckItemsExcept(const FilterByItem* keep)
{
    for (const auto& section : sections)
        for (const auto& item : section->items())
            if (item.get() != keep && item->action())
                item->action()->setChecked(false);
}

void SearchModel::dropItemFilterSilently()
{
    if (doNotFilterAction)
        doNotFilterAction->setEnabled(false);
    itemFilter_.reset();
    uncheckItemsExcept(nullptr);
}

void SearchModel::clearItemFilter()
{
    dropItemFilterSilently();
    changed();
    itemFilterCleared();
}

void SearchModel::dropItemFilter()
{
    if (!itemFilter_)
        return;
    dropItemFilterSilently();
    changed();
}

void SearchModel::setBaseFilter(const boost::shared_ptr<FilterDelegate>& filter, bool bypass)
{
    baseFilterConnection.disconnect();
    baseFilter_ = filter;
    searchBypassesBaseFilter = bypass;
    if (filter)
        baseFilterConnection = filter->changed.connect([this] { changed(); });
    changed();
}

void SearchModel::clearFilters()
{
    itemConnections.clear();
    matchConnections.clear();
    doNotFilterConnection.reset();
    menuHideConnection.reset();
    doNotFilterAction = nullptr;
    text_.clear();
    matchAgainst.reset(new MatchAgainstTextSection);
    sections.clear();
    itemFilter_.reset();
    sectionActions.clear();
}

boost::function<void(QMenu*)> SearchModel::menuBuilder()
{
    bool anyAction = false;
    for (const auto& section : sections)
        for (const auto& item : section->items())
            anyAction = anyAction || item->action();
    for (const auto& item : matchAgainst->items)
        anyAction = anyAction || item->action();
    if (!anyAction)
        return boost::function<void(QMenu*)>();
    return [this](QMenu* menu) { buildMenu(menu); };
}

void SearchModel::forgetMenu()
{
    doNotFilterAction = nullptr;
    sectionActions.clear();
    doNotFilterConnection.reset();
    menuHideConnection.reset();
}

void SearchModel::buildMenu(QMenu* menu)
{
    menuHideConnection = makeScopedQtConnection(sigfwd::connect(menu, &QMenu::aboutToHide, [this] { forgetMenu(); }));
    doNotFilterAction = menu->addAction(translate("DO NOT FILTER"));
    doNotFilterAction->setCheckable(true);

    sectionActions.clear();
    bool anyChecked = false;
    for (const auto& section : sections) {
        if (section->items().empty())
            continue;
        auto* submenu = new QMenu(section->menuTitle(), menu);
        QAction* entry = submenu->menuAction();
        entry->setCheckable(true);
        bool holdsChoice = false;
        for (const auto& item : section->items()) {
            if (item->action())
                submenu->addAction(item->action());
            holdsChoice = holdsChoice || item == itemFilter_;
        }
        entry->setChecked(holdsChoice);
        anyChecked = anyChecked || holdsChoice;
        menu->addMenu(submenu);
        menu->addSeparator();
        sectionActions[section.get()] = entry;
    }
    doNotFilterAction->setChecked(!anyChecked);
    doNotFilterAction->setEnabled(anyChecked);
    doNotFilterConnection = makeScopedQtConnection(
        sigfwd::connect(doNotFilterAction.data(), &QAction::triggered, [this] { clearItemFilter(); }));

    QMenu* matchMenu = nullptr;
    for (const auto& item : matchAgainst->items) {
        if (!item->action())
            continue;
        if (!matchMenu) {
            matchMenu = new QMenu(translate("MATCH AGAINST"), menu);
            menu->addMenu(matchMenu);
        }
        matchMenu->addAction(newMenuCheckBoxAction(matchMenu, item->action(), QString(), false));
    }
}

void SearchModel::onItemTriggered(const boost::shared_ptr<FilterByItem>& item)
{
    if (item == itemFilter_)
        return;
    for (auto& [section, entry] : sectionActions)
        if (entry)
            entry->setChecked(section == item->section());
    if (doNotFilterAction)
        doNotFilterAction->setEnabled(true);
    uncheckItemsExcept(item.get());
    itemFilter_ = item;
    itemFilterChanged(item);
    changed();
}

void SearchModel::onMatchAgainstToggled(const boost::shared_ptr<MatchAgainstTextItem>& item)
{
    matchAgainstToggled(item);
    changed();
}

bool SearchModel::isInactive() const { return text_.isEmpty() && !itemFilter_; }

bool SearchModel::acceptsRow(QAbstractItemModel* model, int row, const QModelIndex& parent) const
{
    if (isInactive())
        return baseFilter_ ? baseFilter_->acceptsRow(model, row, parent) : true;
    if (baseFilter_ && !searchBypassesBaseFilter && !baseFilter_->acceptsRow(model, row, parent))
        return false;
    const QModelIndex index = model->index(row, 0, parent);
    if (itemFilter_ && !itemFilter_->accepts(index))
        return false;
    for (const auto& item : matchAgainst->items) {
        if (!item->isOn())
            continue;
        for (const QString& text : item->texts(index))
            if (!text.isEmpty() && text.contains(text_, Qt::CaseInsensitive))
                return true;
    }
    return false;
}
