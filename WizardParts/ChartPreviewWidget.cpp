// Chart preview: the measurement view, the size line and the page selector.
#include "WizardParts/ChartPreviewWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/WarningWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

ChartPreviewWidget::ChartPreviewWidget(QWidget* parent)
    : QWidget(parent), m_view(new Measure::View(this)), m_sizeLabel(new QLabel(this)),
      m_warning(new WarningWidget(this)), m_pageLabel(newLabel(TranslatedText(std::string("PAGE:")), this)),
      m_spinBox(new WholeNumberSpinBox(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_view->setObjectName("CHART PREVIEW");
    m_view->setLayoutStyle(1);
    m_view->setScalingMode(1);
    applyDefaultFontSize(m_sizeLabel);
    applyDefaultFontSize(m_warning->label());
    m_spinBox->setRange(1, 1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_sizeLabel, 0, Qt::AlignBottom);
    row->addStretch(1);
    row->addWidget(m_warning, 0, Qt::AlignBottom);
    row->addStretch(1);
    row->addWidget(m_pageLabel);
    row->addWidget(m_spinBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(m_view);

    sigfwd::connect(m_spinBox, &QSpinBox::valueChanged, this, [this](int value) { m_view->setPage(value - 1); });
}

ChartPreviewWidget::~ChartPreviewWidget() = default;

void ChartPreviewWidget::setModel(boost::shared_ptr<Measure::Model> model)
{
    m_model = std::move(model);
    m_view->setModel(m_model);
    if (m_model) {
        const int pages = m_model->nrPages(0);
        m_spinBox->setRange(1, std::max(1, pages));
        m_spinBox->setValue(1);
        m_view->setPage(0);
        m_spinBox->setEnabled(pages > 1);
    }
    modelChanged();
}

void ChartPreviewWidget::setSizeInfo(const QString& text, const QString& warning, const QString& toolTip)
{
    m_sizeLabel->setText(text);
    if (!warning.isEmpty()) {
        m_sizeLabel->setStyleSheet("QLabel { color : red; }");
        m_warning->setWarning(warning);
        m_warning->setToolTip(toolTip);
        m_warning->setVisible(true);
    } else {
        m_sizeLabel->setStyleSheet("QLabel { color : black; }");
        m_warning->setVisible(false);
    }
}
