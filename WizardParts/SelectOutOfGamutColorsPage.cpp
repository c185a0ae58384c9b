// The out-of-gamut colours page of the refining wizards.
#include "WizardParts/SelectOutOfGamutColorsPage.h"

#include "WizardParts/InkRefinementModel.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <boost/make_shared.hpp>

namespace {

boost::shared_ptr<SpotConversionItem> rowItem(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    return boost::dynamic_pointer_cast<SpotConversionItem>(index.data(ItemModelRole).value<ItemModelPtr>());
}

double roundTrip(const QModelIndex& index)
{
    const auto row = rowItem(index);
    const auto item = row ? row->refinementItem() : nullptr;
    return item ? item->roundTripDeltaE() : -1.0;
}

} // namespace

SpotConversionItem::SpotConversionItem(const boost::shared_ptr<InkRefinementModel>& item)
    : ColorObjectItem(item ? item->ink() : nullptr), m_item(item)
{}

SpotConversionItem::~SpotConversionItem() = default;

SpotConversionCheckboxColumnDelegate::SpotConversionCheckboxColumnDelegate()
{
    setWidth(30);
    setResizeMode(2);
    setUserCheckable(true);
}

QVariant SpotConversionCheckboxColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::CheckStateRole) {
        const auto row = rowItem(index);
        return row && row->isChecked() ? 2 : 0;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

bool SpotConversionCheckboxColumnDelegate::setData(QAbstractItemModel*, const QModelIndex& index, const QVariant& value,
                                                   int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    if (const auto row = rowItem(index))
        row->setChecked(value.toInt() == 2);
    return true;
}

int SpotConversionCheckboxColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const auto l = rowItem(left), r = rowItem(right);
    const bool lc = l && l->isChecked(), rc = r && r->isChecked();
    if (lc == rc)
        return -1;
    return !lc ? 1 : 0;
}

SpotOutOfGamutDeltaEColumnDelegate::SpotOutOfGamutDeltaEColumnDelegate()
{
    setTitle(translateToQString("DELTA E"));
    setWidth(45);
    setAlignment(2);
}

QVariant SpotOutOfGamutDeltaEColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return qStringFromUtf8(formatDoubleStd(roundTrip(index), 1, 0));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

int SpotOutOfGamutDeltaEColumnDelegate::compare(const QModelIndex& left, const QModelIndex& right) const
{
    const double l = roundTrip(left), r = roundTrip(right);
    if (l == r)
        return -1;
    return l < r ? 1 : 0;
}

SelectOutOfGamutColorsPage::SelectOutOfGamutColorsPage(QWidget* parent, int differenceFunction)
    : WizardWithHistoryPage(parent), m_instructionLabel(new QLabel(this)),
      m_listModel(boost::make_shared<ColorObjectListQtModel>()), m_listView(new ColorObjectListView(this)),
      m_warning(new WarningWidget(this))
{
    auto* first = new QLabel(translateToQString("SOME OF THE SPOT COLORS ARE OUTSIDE OF THE PROFILE GAMUT."), this);
    auto* second =
        new QLabel(translateToQString(
                       "OUT OF GAMUT INKS CAN BE REFINED BUT THESE INKS WILL NOT IMPROVE AS MUCH AS IN GAMUT INKS."),
                   this);
    auto* third = new QLabel(
        translateToQString("WHICH OF THE OUT OF GAMUT SPOT COLORS SHOULD BE INCLUDED IN THE TEST CHARTS?"), this);
    // Sentences wrap in a narrow window instead of being cut.
    for (QLabel* sentence : {first, second, third})
        sentence->setWordWrap(true);
    auto* formula = new QLabel(translateToQString("DELTA E FORMULA:") + QLatin1Char(' ')
                                   + qStringFromUtf8(deltaEMethodName(differenceFunction)),
                               this);
    formula->setObjectName(QStringLiteral("DELTA E FORMULA LABEL"));
    formula->setToolTip(translateToQString("TAKEN FROM PREFERENCES."));

    auto name = createColorObjectNameColumnDelegate();
    name->setTitle(translateToQString("SPOT COLOR"));
    m_listModel->setColumns({boost::make_shared<SpotConversionCheckboxColumnDelegate>(),
                             boost::make_shared<SpotOutOfGamutDeltaEColumnDelegate>(), name});

    m_listView->setObjectName(QStringLiteral("SPOT COLOR LIST VIEW"));
    // The list view's own header is the extended kind, a child of the view.
    m_header = dynamic_cast<ExtendedHeaderView*>(m_listView->horizontalHeader());
    if (!m_header) {
        m_header = new ExtendedHeaderView(Qt::Horizontal, m_listView);
        m_listView->setHorizontalHeader(m_header);
    }
    m_header->setSectionsClickable(true);
    m_header->setSectionDecoration(0, 1);
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setFrameStyle(QFrame::Box);
    m_listView->setListModel(m_listModel);

    auto* container = new QWidget(this);
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addWidget(m_listView);
    containerLayout->addWidget(formula, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(pageHeaderSpacing());
    row->addWidget(container);
    row->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addSpacing(16);
    layout->addWidget(third);
    layout->addSpacing(16);
    layout->addLayout(row);
    layout->addWidget(m_warning);
    layout->addStretch();
    layout->addWidget(m_instructionLabel);

    m_headerConnection = m_header->sectionChecked.connect([this](int, bool checked) { setAllChecked(checked); });
}

SelectOutOfGamutColorsPage::~SelectOutOfGamutColorsPage() = default;

void SelectOutOfGamutColorsPage::storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>&) {}

void SelectOutOfGamutColorsPage::setItemChecked(const boost::shared_ptr<ItemModel>&, bool) {}

void SelectOutOfGamutColorsPage::setItems(const std::vector<boost::shared_ptr<ItemModel>>& items)
{
    m_listModel->clear();
    m_listModel->insertItems(0, items);
    m_listView->fitWidthToColumns(2);
    m_listView->setSortIndicator(1, Qt::AscendingOrder);
    updateHeaderCheck(true);
    m_dataConnection = boost::make_shared<ScopedConnection>(
        sigfwd::connect(m_listModel.get(), &QAbstractItemModel::dataChanged,
                        [this](const QModelIndex& topLeft, const QModelIndex&) { onDataChanged(topLeft); }));
}

void SelectOutOfGamutColorsPage::onDataChanged(const QModelIndex& topLeft)
{
    if (topLeft.column() != 0)
        return;
    storeSelection();
    updateHeaderCheck(true);
}

std::vector<boost::shared_ptr<InkModel>> SelectOutOfGamutColorsPage::checkedColors() const
{
    std::vector<boost::shared_ptr<InkModel>> inks;
    for (int row = 0; row < m_listModel->count(); ++row) {
        const auto item = boost::dynamic_pointer_cast<SpotConversionItem>(m_listModel->itemAt(row));
        if (item && item->isChecked() && item->refinementItem())
            inks.push_back(item->refinementItem()->ink());
    }
    return inks;
}

void SelectOutOfGamutColorsPage::setAllChecked(bool checked)
{
    const int count = m_listModel->count();
    for (int row = 0; row < count; ++row)
        setItemChecked(m_listModel->itemAt(row), checked);
    m_listModel->changed(0, count);
}

void SelectOutOfGamutColorsPage::storeSelection() { storeCheckedColors(checkedColors()); }

void SelectOutOfGamutColorsPage::updateHeaderCheck(bool resetOnMixed)
{
    const int count = m_listModel->rowCount();
    if (count == 0)
        return;
    int ticked = 0;
    for (int row = 0; row < count; ++row) {
        const auto item = rowItem(m_listModel->index(row, 0));
        ticked += item && item->isChecked();
    }
    bool wanted;
    if (ticked == count)
        wanted = true;
    else if (ticked == 0 || resetOnMixed)
        wanted = false;
    else
        return;
    if (m_header->isSectionChecked(0) != wanted)
        m_header->setSectionChecked(0, wanted);
}

void SelectOutOfGamutColorsPage::setWarning(const QString& text) { m_warning->setWarning(text); }

void SelectOutOfGamutColorsPage::initializePage()
{
    m_instructionLabel->setText(translateToQString("SELECT WHICH OUT OF GAMUT SPOT COLORS TO INCLUDE AND CLICK %1.")
                                    .arg(wizardButtonName(wizard(), QWizard::NextButton)));
}
