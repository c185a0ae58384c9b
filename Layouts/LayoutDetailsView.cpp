// The selected overprint chart's details and its delayed preview.
#include "Layouts/LayoutDetailsView.h"

#include "AppServices/SignalForwarding.h"
#include "Models/LayoutModel.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/Labels.h"

#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"

#include <QFormLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

LayoutDetailsView::LayoutDetailsView(QWidget* parent) : SingleColorObjectView(parent)
{
    m_name = newElidingLabelDefaultSize(this, QString());
    m_keywords = newElidingLabelDefaultSize(this, QString());

    auto* container = new QWidget(this);
    container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack = new QStackedLayout(container);
    m_message = new QLabel(container);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    // A valid form of the sheet: white behind dark grey text.
    m_message->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgba(255, 255, 255, 255); color: rgba(65, 65, 65, 255) }"));
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack->addWidget(m_message);
    m_preview = new Measure::View(container);
    m_preview->setObjectName(QStringLiteral("LAYOUT SELECTED ITEM VIEW - PREVIEW"));
    m_preview->setFrameStyle(0);
    m_preview->setScalingMode(1);
    m_stack->addWidget(m_preview);

    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->setVerticalSpacing(2);
    form->setHorizontalSpacing(6);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    // In the narrow navigator a chart name that does not fit beside its
    // caption goes below it, whole, instead of being cut.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->addRow(newBoldElidingLabelDefaultSize(this, translateToQString("NAME (LOWERCASE)")), m_name);
    form->addRow(newBoldElidingLabelDefaultSize(this, translateToQString("KEYWORDS (LOWERCASE)")), m_keywords);
    alignCaptionColumn(form);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(container);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    sigfwd::connect(m_timer, &QTimer::timeout, this, [this] { updatePreview(); });
}

LayoutDetailsView::~LayoutDetailsView() = default;

void LayoutDetailsView::setColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    const auto layout = boost::dynamic_pointer_cast<LayoutModel>(object);
    if (!layout || !layout->isLayout())
        return;
    m_name->setText(QString::fromUtf8(layout->name().c_str()));
    m_keywords->setText(QString::fromUtf8(layout->keywordsText().c_str()));
    m_layoutName = layout->layoutName();
    m_preview->setGreyOutMode(1);
    m_message->setText(translateToQString("UPDATING PREVIEW..."));
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->setCurrentWidget(m_message);
    m_timer->start(kPreviewDelayMs);
}

void LayoutDetailsView::clear()
{
    m_timer->stop();
    m_name->setText(QString());
    m_keywords->setText(QString());
    m_message->setText(QString());
    m_stack->setStackingMode(QStackedLayout::StackOne);
    m_stack->setCurrentWidget(m_message);
}

void LayoutDetailsView::updatePreview()
{
    m_preview->setModel(Measure::Model::newFromLayout(m_layoutName, std::string()));
    m_preview->setGreyOutMode(0);
    m_stack->setStackingMode(QStackedLayout::StackOne);
    m_stack->setCurrentWidget(m_preview);
    m_timer->stop();
}

LayoutSelectedItemView::LayoutSelectedItemView(QWidget* parent) : DefaultSelectedColorObjectView(parent, true)
{
    setDetailsWidget(new LayoutDetailsView(this));
}

LayoutSelectedItemView::~LayoutSelectedItemView() = default;
