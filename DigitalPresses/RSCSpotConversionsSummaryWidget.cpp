#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ScopedConnection.h"
#include "WizardParts/InkRefinementModel.h"

#include <boost/make_shared.hpp>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace {

// The one-column list of the spot colours.
class SpotColorListModel : public ColorObjectListQtModel
{
public:
    SpotColorListModel() : ColorObjectListQtModel(0)
    {
        auto name = createColorObjectNameColumnDelegate();
        name->setTitle(translateToQString("SPOT COLOR"));
        name->setDragEnabled(false);
        name->setResizeMode(2);
        setColumns({name});
    }
};

} // namespace

RSCSpotConversionsSummaryWidget::RSCSpotConversionsSummaryWidget(QWidget* parent) : QWidget(parent)
{
    m_listView = new ColorObjectListView(this);
    m_listView->setObjectName(QStringLiteral("SPOT COLOR LIST VIEW "));
    m_listView->setFrameStyle(1);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_model = boost::make_shared<SpotColorListModel>();
    m_listView->setListModel(m_model);
    m_listView->fitWidthToColumns(0);

    auto* group = new QGroupBox(translateToQString("VALUES"), this);
    m_holder = new WidgetHolder<RSCSpotConversionWidget>(group);

    auto* listBox = new QVBoxLayout;
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->setSpacing(0);
    listBox->addSpacing(6);
    listBox->addWidget(m_listView);
    listBox->addSpacing(1);
    auto* groupBox = new QVBoxLayout(group);
    groupBox->addWidget(m_holder);
    groupBox->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listBox);
    layout->addWidget(group);

    m_selectionConnection = makeScopedQtConnection(
        sigfwd::connect(m_listView->selectionModel(), &QItemSelectionModel::selectionChanged,
                        [this](const QItemSelection&, const QItemSelection&) { onSelectionChanged(); }));
}

RSCSpotConversionsSummaryWidget::~RSCSpotConversionsSummaryWidget() { m_selectionConnection.reset(); }

void RSCSpotConversionsSummaryWidget::setConversionWidget(RSCSpotConversionWidget* widget)
{
    m_holder->setWidget(widget);
    if (m_holder->widget())
        onSelectionChanged();
}

void RSCSpotConversionsSummaryWidget::setSpotConversions(
    const std::vector<boost::shared_ptr<InkRefinementModel>>& conversions)
{
    m_conversions = conversions;
    std::vector<ItemModelPtr> items;
    for (const auto& conversion : m_conversions)
        items.push_back(boost::make_shared<ColorObjectItem>(conversion ? conversion->ink() : nullptr));
    m_listView->setUpdatesEnabled(false);
    m_model->clear();
    m_model->insertItems(0, items);
    m_listView->setUpdatesEnabled(true);
    if (!items.empty())
        m_listView->selectionModel()->select(m_model->index(0, 0), QItemSelectionModel::Select);
}

void RSCSpotConversionsSummaryWidget::onSelectionChanged()
{
    const QModelIndexList rows = m_listView->selectionModel()->selectedRows(0);
    if (rows.size() != 1)
        return;
    const auto item = boost::dynamic_pointer_cast<ColorObjectItem>(m_model->itemAt(rows.front().row()));
    const auto ink = item ? item->colorObject() : nullptr;
    if (!ink)
        return;
    for (const auto& conversion : m_conversions) {
        if (conversion && conversion->ink() == ink) {
            if (RSCSpotConversionWidget* widget = m_holder->widget())
                widget->setSpotConversion(conversion);
            return;
        }
    }
}
