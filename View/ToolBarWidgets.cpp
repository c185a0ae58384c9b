// Tool-bar widgets of the main window.
#include "View/ToolBarWidgets.h"

#include "Models/LibrarySelectionModels.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"
#include "Widgets/LayoutHelpers.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/SearchWidget.h"
#include "Widgets/SegmentedButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct ViewSegment
{
    const char* icon;
    const char* toolTipKey;
};

// clang-format off
const ViewSegment kSegments[] = {
    {":/ListViewIcon.png",        "LIST VIEW TIP"},
    {":/GroupedListViewIcon.png", "GROUPED LIST VIEW TIP"},
    {":/IconViewIcon.png",        "ICON VIEW TIP"},
    {":/GroupedIconViewIcon.png", "INK BOOK PAGE VIEW TIP"},
};
// clang-format on

constexpr int kPageType = 3;

// -1 for a type that has no segment.
int segmentOfType(int type) { return type >= 0 && type <= kPageType ? type : -1; }

} // namespace

ToolBarSearchWidget::ToolBarSearchWidget(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    m_searchWidget = new SearchWidget(this, QString());
    m_searchWidget->setPlaceholderText(QString());
    // The field keeps its full height whether or not filters show.
    m_searchWidget->setFilterRowReserved(true);
    m_spacer = new QLabel(QStringLiteral(" "), this);
    applyDefaultFontSize(m_spacer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_searchWidget);
    layout->addWidget(m_spacer);
}

ToolBarSearchWidget::~ToolBarSearchWidget() = default;

ToolBarViewWidget::ToolBarViewWidget(QWidget* parent, const boost::shared_ptr<ViewTypeSelectorModel>& model)
    : QWidget(parent), m_model(model)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_fourSegments = makeButton(true);
    m_threeSegments = makeButton(false);
    m_stack = new ResizingStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_fourSegments);
    m_stack->addWidget(m_threeSegments);
    m_stack->setCurrentWidget(m_fourSegments);

    const auto choose = [this](int index) {
        const int type = segmentOfType(index) < 0 ? 0 : index;
        if (m_model)
            m_model->setCurrentViewType(static_cast<ViewType>(type));
    };
    m_fourClicked = m_fourSegments->clicked.connect(choose);
    m_threeClicked = m_threeSegments->clicked.connect(choose);
    if (m_model) {
        m_chosenConnection = m_model->chosen.connect([this](ViewType type) { onChosen(static_cast<int>(type)); });
        m_offeredConnection = m_model->offered.connect(
            [this](ViewType type, bool available) { onOffered(static_cast<int>(type), available); });
        for (int type = 0; type <= kPageType; ++type)
            onOffered(type, m_model->isViewTypeSupported(static_cast<ViewType>(type)));
        onChosen(static_cast<int>(m_model->currentViewType()));
    }
}

ToolBarViewWidget::~ToolBarViewWidget() = default;

SegmentedButton* ToolBarViewWidget::currentButton() const
{
    return static_cast<SegmentedButton*>(m_stack->currentWidget());
}

SegmentedButton* ToolBarViewWidget::makeButton(bool withPage)
{
    auto* button = new SegmentedButton(this);
    button->setCaption(translateToQString("VIEW"));
    const int count = withPage ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        button->addButton(QPixmap(QString::fromLatin1(kSegments[i].icon)));
        button->setButtonToolTip(i, translateToQString(kSegments[i].toolTipKey));
    }
    return button;
}

void ToolBarViewWidget::onChosen(int type)
{
    const int segment = segmentOfType(type);
    m_fourSegments->setCurrentIndex(segment);
    m_threeSegments->setCurrentIndex(segment < kPageType ? segment : -1);
}

void ToolBarViewWidget::onOffered(int type, bool available)
{
    const int segment = segmentOfType(type);
    if (segment < 0)
        return;
    m_fourSegments->setButtonEnabled(segment, available);
    if (segment < kPageType)
        m_threeSegments->setButtonEnabled(segment, available);
    if (type == kPageType)
        m_stack->setCurrentWidget(available ? m_fourSegments : m_threeSegments);
}

MainWindowToolBarWidget::MainWindowToolBarWidget(QWidget* parent, const boost::shared_ptr<ViewTypeSelectorModel>& model)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_viewWidget = new ToolBarViewWidget(this, model);
    m_viewWidget->setObjectName(QStringLiteral("TOOL BAR VIEW SEGMENTED BUTTON"));
    m_searchWidget = new ToolBarSearchWidget(this);
    m_searchWidget->setContentsMargins(0, 14, 0, 0);
    m_searchWidget->setToolTip(translateToQString("EXPLORER SEARCH TIP"));
    m_warehouseButton = new PseudoSegmentedButton(this, Qt::AlignHCenter);
    m_warehouseButton->addButton(QPixmap(QStringLiteral(":/WarehouseIcon.png")));
    if (QToolButton* button = m_warehouseButton->buttonAt(0)) {
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("WAREHOUSE BUTTON"));
    }
    m_warehouseButton->setToolTip(translateToQString("PICKER BUTTON TIP"));
    m_warehouseButton->setCaption(translateToQString("SHOW PICKER"));
    m_warehouseButton->setContentsMargins(20, 0, 0, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_viewWidget, 0, Qt::AlignVCenter);
    layout->addStretch();
    layout->addWidget(m_searchWidget, 0, Qt::AlignVCenter);
    layout->addWidget(m_warehouseButton, 0, Qt::AlignVCenter);
    layout->addSpacing(ViewMetrics::viewMargin());
    setMinimumHeight(layout->sizeHint().height());
}

MainWindowToolBarWidget::~MainWindowToolBarWidget() = default;
