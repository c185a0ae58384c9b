#include "DigitalPresses/RSCVariationsView.h"

#include "AppServices/SignalForwarding.h"
#include "View/ChartView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "Widgets/ScopedConnection.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct ToolEntry
{
    int id;
    const char* icon;
    const char* toolTip;
    ChartView::InteractionMode mode;
};

const ToolEntry kTools[] = {
    {VariationsView::SelectionTool, ":/Arrow.png", "SELECTION MODE", ChartView::SelectionMode},
    {VariationsView::PanTool, ":/Hand.png", "PAN MODE", ChartView::PanMode},
    {VariationsView::ZoomInTool, ":/ZoomIn.png", "ZOOM IN MODE", ChartView::ZoomInMode},
    {VariationsView::ZoomOutTool, ":/ZoomOut.png", "ZOOM OUT MODE", ChartView::ZoomOutMode},
};

const ToolEntry* toolOf(int id)
{
    for (const auto& tool : kTools)
        if (tool.id == id)
            return &tool;
    return nullptr;
}

} // namespace

VariationsView::VariationsView(QWidget* parent, int tools) : QWidget(parent)
{
    QHBoxLayout* toolLayout = nullptr;
    const bool zoom = (tools & ZoomInTool) && (tools & ZoomOutTool);
    if (tools != 0) {
        m_tools = new PseudoSegmentedButton(this, Qt::AlignLeft);
        m_tools->setExclusive(true);
        m_tools->setAutoRaise(true);
        m_toolConnection = m_tools->clicked.connect([this](int index) { onSegmentClicked(index); });
        auto addTool = [this](int id) {
            const ToolEntry* tool = toolOf(id);
            m_segmentIds.push_back(id);
            m_tools->addButton(QPixmap(QString::fromLatin1(tool->icon)));
            m_tools->setButtonToolTip(int(m_segmentIds.size()) - 1, translateToQString(tool->toolTip));
        };
        for (int id : {int(SelectionTool), int(PanTool)})
            if (tools & id)
                addTool(id);
        if (zoom) {
            m_resetZoom = new QToolButton(this);
            m_resetZoom->setIcon(QIcon(QStringLiteral(":/ZoomToFit.png")));
            m_resetZoom->setToolTip(translateToQString("RESET ZOOM"));
            m_resetZoom->setMaximumHeight(m_tools->sizeHint().height());
            m_resetZoom->setAutoRaise(true);
            addTool(ZoomInTool);
            addTool(ZoomOutTool);
        }
        toolLayout = new QHBoxLayout;
        toolLayout->addStretch();
        toolLayout->addWidget(m_tools);
        if (zoom) {
            auto* line = new LineWidget(this, Qt::Vertical);
            line->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
            toolLayout->addWidget(line);
            toolLayout->addWidget(m_resetZoom);
        }
    }
    m_chartView = new ChartView(this);
    if (m_resetZoom)
        sigfwd::connect(m_resetZoom, &QAbstractButton::clicked, this, [this] { m_chartView->fitToScene(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chartView);
    if (toolLayout)
        layout->addLayout(toolLayout);
}

VariationsView::~VariationsView() = default;

void VariationsView::onSegmentClicked(int index)
{
    if (index < 0 || index >= int(m_segmentIds.size())) {
        QMessageBox::warning(this, translateToQString("ERROR"),
                             translateToQString("ERROR: UNRECOGNIZED SEGMENT ID: %1").arg(index), QMessageBox::Ok);
        return;
    }
    if (const ToolEntry* tool = toolOf(m_segmentIds[std::size_t(index)]))
        m_chartView->setInteractionMode(tool->mode);
}

void VariationsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_chartView->fitToScene();
    if (!m_segmentIds.empty()) {
        if (m_tools)
            m_tools->setCheckedIndex(0);
        onSegmentClicked(0);
    }
}
