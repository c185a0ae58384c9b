// Placing and removing row buttons as the selection changes, and keeping each
// button in step with its row's item.
#include "Widgets/RowButtons.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ListView.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"

#include <QHBoxLayout>
#include <QSortFilterProxyModel>

namespace {

// One font for every row button, built once.
const QFontMetrics& buttonFontMetrics()
{
    static const QFontMetrics metrics = [] {
        QFont font;
        font.setPointSize(defaultFontPointSize());
        return QFontMetrics(font);
    }();
    return metrics;
}

} // namespace

ButtonManager::ButtonManager(ListView* view, const boost::shared_ptr<ColumnDelegate>& buttonColumn, int rightMargin)
    : view(view), buttonColumn(buttonColumn), rightMargin_(rightMargin)
{
    if (view)
        selectionConnection = makeScopedConnection(view->selectionChangedSignal.connect(
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                onSelectionChanged(selected, deselected);
            }));
}

ButtonManager::~ButtonManager() = default;

QAbstractButton* ButtonManager::createButton(QWidget* parent, const QModelIndex&)
{
    auto* button = new DefaultItemButton(parent);
    button->setMinimumWidth(50);
    button->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    button->setFixedHeight(rowHeight() - 2);
    resetFontSize(button);
    button->hide();
    return button;
}

void ButtonManager::updateButton(QWidget* button, const QModelIndex&) { button->hide(); }

void ButtonManager::refreshButton(const QModelIndex& index)
{
    if (!view)
        return;
    if (auto* widget = dynamic_cast<ButtonItemWidget*>(view->indexWidget(index)))
        widget->update();
}

int ButtonManager::buttonColumnIndex() const
{
    if (!view || !view->model())
        return -1;
    const auto& columns = view->model()->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == buttonColumn)
            return static_cast<int>(i);
    return -1;
}

void ButtonManager::onSelectionChanged(const QItemSelection&, const QItemSelection& deselected)
{
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    const int column = buttonColumnIndex();
    for (const QItemSelectionRange& range : deselected)
        handleRange(range, false);
    if (rows.size() == 1) {
        handleCell(rows.first().row(), column, true);
        return;
    }
    if (column < 0)
        return;
    for (const QModelIndex& row : rows) {
        const QModelIndex cell = row.sibling(row.row(), column);
        if (!cell.isValid())
            continue;
        if (QWidget* widget = view->indexWidget(cell)) {
            view->setIndexWidget(cell, nullptr);
            widget->hide();
        }
    }
}

void ButtonManager::handleRange(const QItemSelectionRange& range, bool place)
{
    for (int row = range.top(); row <= range.bottom(); ++row)
        handleCell(row, buttonColumnIndex(), place);
}

void ButtonManager::handleCell(int row, int column, bool place)
{
    if (column < 0)
        return;
    const QModelIndex index = view->proxy()->index(row, column);
    if (!index.isValid())
        return;
    QWidget* old = view->indexWidget(index);
    // Qt deletes a replaced index widget later; hiding it at once keeps it off screen.
    if (old)
        old->hide();
    view->setIndexWidget(index, place ? new ButtonItemWidget(view, this, index, rightMargin_) : nullptr);
}

ButtonItemWidget::ButtonItemWidget(QWidget* view, ButtonManager* manager, const QModelIndex& index, int rightMargin)
    : QWidget(view), manager(manager)
{
    const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(index.model());
    this->index = proxy ? proxy->mapToSource(index) : index;
    button_ = manager->createButton(this, this->index);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, rightMargin, 0);
    layout->addStretch();
    layout->addWidget(button_);
    clickConnection = makeScopedQtConnection(sigfwd::connect(
        button_, &QAbstractButton::clicked, [this] { this->manager->buttonPressed(QModelIndex(this->index)); }));
    if (const ItemModelPtr item = this->index.data(ItemModelRole).value<ItemModelPtr>())
        item->watchChanges([this](const ItemModel*) { update(); }, &itemConnection);
    update();
}

ButtonItemWidget::~ButtonItemWidget() = default;

void ButtonItemWidget::update()
{
    if (index.isValid() && index.model()->hasIndex(index.row(), index.column(), index.parent()))
        manager->updateButton(button_, index);
    if (auto* button = dynamic_cast<DefaultItemButton*>(button_))
        button->setFixedWidth(buttonFontMetrics().boundingRect(button->text()).width() + 16);
}

DefaultItemButton::DefaultItemButton(QWidget* parent) : QPushButton(parent)
{
    setStyleSheet("QPushButton { min-width: 30px; padding-left: 4px; padding-right: 4px; padding-top: 0px; "
                  "padding-bottom: 0px; }");
}

DefaultItemButton::~DefaultItemButton() = default;
