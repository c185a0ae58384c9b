#include "Widgets/SearchWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/UiExtrasShared/SearchField.h"
#include "Widgets/PixmapButton.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/SearchModel.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int searchDelayMs = 500;
constexpr int filterRowHeight = 40;

} // namespace

FilterWidget::FilterWidget(QWidget* parent)
    : QWidget(parent), removeButton_(new PixmapButton(QPixmap(":/SmallRemoveIcon_light.png"))), label_(new QLabel(this))
{
    removeButton_->setParent(this);
    removeButton_->setStatePixmap(2, QPixmap(":/SmallRemoveIcon_light.png"));
    removeButton_->setStatePixmap(1, QPixmap(":/SmallRemoveIcon_light_pressed.png"));
    removeButton_->setToolTip(translate("REMOVE FILTER"));
    resetFontSize(label_);
    QPalette pal = label_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::WindowText, QColor(112, 112, 112));
    label_->setPalette(pal);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(1);
    layout->addWidget(removeButton_, 0, Qt::AlignVCenter);
    layout->addSpacing(6);
    layout->addWidget(label_, 0, Qt::AlignVCenter);
}

FilterWidget::~FilterWidget() = default;

SearchWidget::SearchWidget(QWidget* parent, const QString& fieldObjectName)
    : QWidget(parent), searchField_(new UiExtras::SearchField(this)),
      filterHolder_(new WidgetHolder<FilterWidget>(this)), searchTimer(new QTimer(this))
{
    setFixedWidth(160);
    searchField_->setStyleSheet("QPushButton { min-width: 0px; padding-left: 0px; padding-right: 0px; }");
    if (!fieldObjectName.isEmpty())
        searchField_->GetImpl()->setObjectName(fieldObjectName);
    filterHolder_->setZeroSizeHint(true);
    auto* filter = new FilterWidget(nullptr);
    filterHolder_->setWidget(filter);
    filter->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(searchField_);
    layout->addWidget(filterHolder_);
    placeholderText_ = translate("SEARCH");
    searchField_->SetPlaceholderText(placeholderText_);
    searchTimer->setSingleShot(true);
    updateMinimumHeight();
    sigfwd::connect(searchField_, &UiExtras::SearchField::SearchFieldChanged, this, [this] { onSearchFieldChanged(); });
    sigfwd::connect(searchField_, &UiExtras::SearchField::ShowMenu, this,
                    [this](const QPoint& position) { onShowMenu(position); });
    sigfwd::connect(searchTimer, &QTimer::timeout, this, [this] { onSearchTimeout(); });
    sigfwd::connect(filter->removeButton(), &QToolButton::clicked, this, [this] { onRemoveFilterClicked(); });
}

SearchWidget::~SearchWidget() = default;

void SearchWidget::setSearchModel(const boost::shared_ptr<SearchModel>& model)
{
    menuBuilder.clear();
    searchField_->SetHasMenuDropDown(false);
    filterSetConnection.disconnect();
    filterRemovedConnection.disconnect();
    textToModelConnection.disconnect();
    removeToModelConnection.disconnect();
    model_ = model;
    if (model) {
        const boost::function<void(QMenu*)> builder = model->menuBuilder();
        if (builder)
            setMenuBuilder([builder](PopupMenu* menu) { builder(menu); });
        filterSetConnection = model->itemFilterChanged.connect(
            [this](const boost::shared_ptr<FilterByItem>& filter) { onItemFilterSet(filter); });
        filterRemovedConnection = model->itemFilterCleared.connect([this] { onItemFilterRemoved(); });
        SearchModel* raw = model.get();
        textToModelConnection = searchTextChanged.connect([raw](const QString& text) { raw->setText(text); });
        removeToModelConnection = filterRemoved.connect([raw] { raw->clearItemFilter(); });
        searchField_->SetSearchString(model->text());
        if (model->itemFilter())
            model->itemFilterChanged(model->itemFilter());
        else
            model->itemFilterCleared();
    }
    updateMinimumHeight();
}

QString SearchWidget::searchText() const { return searchField_->GetSearchString(); }

void SearchWidget::setSearchText(const QString& text) { searchField_->SetSearchString(text); }

void SearchWidget::clearSearch()
{
    const QString before = searchText();
    searchField_->ClearSearchString();
    if (!before.isEmpty())
        searchTextChanged(searchText());
}

void SearchWidget::setPlaceholderText(const QString& text)
{
    placeholderText_ = text;
    searchField_->SetPlaceholderText(text);
}

void SearchWidget::setMenuBuilder(const boost::function<void(PopupMenu*)>& builder)
{
    menuBuilder = builder;
    searchField_->SetHasMenuDropDown(!builder.empty());
}

void SearchWidget::setFilterIndicator(bool visible, const QString& text)
{
    filterWidget()->label()->setText(text);
    filterWidget()->setVisible(visible);
}

bool SearchWidget::isFilterIndicatorShown() const { return filterWidget()->removeButton()->isVisible(); }

void SearchWidget::setFilterRowReserved(bool reserved)
{
    filterRowReserved_ = reserved;
    updateMinimumHeight();
}

void SearchWidget::onSearchFieldChanged() { searchTimer->start(searchDelayMs); }

void SearchWidget::onSearchTimeout() { searchTextChanged(searchText()); }

void SearchWidget::onShowMenu(const QPoint& position)
{
    if (menuBuilder.empty())
        return;
    PopupMenu menu(this);
    menuBuilder(&menu);
    if (!menu.isEmpty())
        menu.exec(position);
}

void SearchWidget::onItemFilterSet(const boost::shared_ptr<FilterByItem>& filter)
{
    QString text;
    if (filter) {
        if (filter->section() && !filter->section()->label().isEmpty())
            text = filter->section()->label() + ": ";
        if (filter->action())
            text += filter->action()->text();
    }
    filterWidget()->label()->setText(text);
    filterWidget()->show();
}

void SearchWidget::onItemFilterRemoved()
{
    filterWidget()->label()->clear();
    filterWidget()->hide();
}

void SearchWidget::onRemoveFilterClicked()
{
    filterWidget()->label()->clear();
    filterWidget()->hide();
    filterRemoved();
}

void SearchWidget::updateMinimumHeight()
{
    const bool needed = filterRowReserved_ || !menuBuilder.empty();
    if (needed && minimumHeight() < filterRowHeight)
        setMinimumHeight(filterRowHeight);
    else if (!needed && minimumHeight() == filterRowHeight)
        setMinimumHeight(0);
}
