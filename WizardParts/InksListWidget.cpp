// The list of inks that the ink confirmation dialog shows.
#include "WizardParts/InksListWidget.h"

#include "Models/InkModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ColumnDelegate.h"

#include <QItemSelectionModel>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>

namespace {

// A text column of inks, read from the row's ink model.
class InkTextColumnDelegate : public ColumnDelegate
{
public:
    InkTextColumnDelegate(const QString& title, std::function<std::string(const InkModel&)> text)
        : m_text(std::move(text))
    {
        setTitle(title);
        setWidth(150);
    }
    QVariant defaultData(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const auto ink = boost::dynamic_pointer_cast<InkModel>(colorObjectFromIndex(index));
        if (!ink)
            return {};
        const std::string text = m_text(*ink);
        return QString::fromUtf8(text.data(), int(text.size()));
    }

private:
    std::function<std::string(const InkModel&)> m_text;
};

} // namespace

InksListWidget::InksListWidget(QWidget* parent, bool withBookColumn)
    : ColorObjectListView(parent), m_model(boost::make_shared<ColorObjectListQtModel>())
{
    ListQtModel::Columns columns;
    auto name = createColorObjectNameColumnDelegate();
    name->setTitle(translateToQString("NAME"));
    columns.push_back(name);
    if (withBookColumn)
        columns.push_back(boost::make_shared<InkTextColumnDelegate>(
            translateToQString("INK BOOK"), [](const InkModel& ink) { return ink.bookDisplayName(); }));
    columns.push_back(boost::make_shared<InkTextColumnDelegate>(
        translateToQString("DEFINED BY"), [](const InkModel& ink) { return ink.definitionTypeText(); }));
    m_model->setColumns(columns);
    setListModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

InksListWidget::~InksListWidget() = default;

void InksListWidget::setInks(const std::vector<boost::shared_ptr<ColorObjectModel>>& inks)
{
    std::vector<ItemModelPtr> items;
    for (const auto& ink : inks)
        if (ink)
            items.push_back(makeColorObjectItem(ink));
    m_model->clear();
    m_model->insertItems(0, items);
}

std::vector<boost::shared_ptr<ColorObjectModel>> InksListWidget::selectedInks() const
{
    std::vector<boost::shared_ptr<ColorObjectModel>> inks;
    if (!selectionModel())
        return inks;
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const auto& index : rows)
        if (auto ink = colorObjectFromIndex(index))
            inks.push_back(ink);
    return inks;
}

void InksListWidget::setItemFilter(const ColorObjectItemFilter& filter) { m_model->setItemFilter(filter); }
