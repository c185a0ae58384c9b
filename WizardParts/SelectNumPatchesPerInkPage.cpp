// The patches-per-ink page of the refining wizards.
#include "WizardParts/SelectNumPatchesPerInkPage.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Models/PrintDeviceInfo.h"
#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"
#include "Widgets/Style.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

SliderContainer::SliderContainer(const std::vector<QString>& labels, QWidget* parent)
    : QWidget(parent), m_labels(labels), m_holder(new WidgetHolder<QSlider>(this))
{
    // The first and the last label are centred under the slider's ends:
    // half of the widest one reaches past them, and the margins leave it
    // that room, so that no label ("100") is cut at the container's edge.
    const QFontMetrics metrics(labelFont());
    int widest = 0;
    for (const QString& label : m_labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    const int side = std::max(4, (widest + 1) / 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(side, 0, side, 0);
    layout->addWidget(m_holder);
    layout->addSpacing(18);
}

SliderContainer::~SliderContainer() = default;

QFont SliderContainer::labelFont() const
{
    QFont font = this->font();
    font.setPointSize(defaultFontPointSize());
    return font;
}

QRect SliderContainer::labelRect(int index) const
{
    const QSlider* slider = m_holder->widget();
    if (!slider || index < 0 || index >= int(m_labels.size()))
        return QRect();
    const int range = slider->maximum() - slider->minimum();
    const int interval = slider->tickInterval();
    if (range <= 0 || interval <= 0 || index > range / interval)
        return QRect();
    const QRect g = slider->geometry().translated(m_holder->pos());
    const double w = g.right() - g.left() - 17;
    const double x0 = g.left() + 13;
    const int x = int(w * (double(index * interval) / range) + x0);
    const int half = (QFontMetrics(labelFont()).horizontalAdvance(m_labels[std::size_t(index)]) + 1) / 2 + 1;
    return QRect(QPoint(x - half, g.bottom() + 2), QPoint(x + half, g.bottom() + 17));
}

void SliderContainer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!m_holder->widget())
        return;
    QPainter painter(this);
    painter.setFont(labelFont());
    painter.setPen(Qt::darkGray);
    for (int i = 0; i < int(m_labels.size()); ++i) {
        const QRect rect = labelRect(i);
        if (rect.isValid())
            painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, m_labels[std::size_t(i)]);
    }
}

SelectNumPatchesPerInkPage::SelectNumPatchesPerInkPage(QWidget* parent) : WizardWithHistoryPage(parent)
{
    m_firstIterationNote = new QLabel(
        translateToQString(
            "PRINTING MORE COLOR PATCHES IN THIS FIRST ITERATION MAY REDUCE THE NUMBER OF ITERATIONS REQUIRED."),
        this);
    resetFontSize(m_firstIterationNote);
    // Sentences wrap where the window is too narrow for them (800 pixels
    // beside the wizard's steps) instead of being cut.
    m_firstIterationNote->setWordWrap(true);
    m_headerLabel = new QLabel(translateToQString("HOW MANY COLOR PATCHES DO YOU WANT TO PRINT?"), this);
    m_headerLabel->setWordWrap(true);
    m_countLabel = new QLabel(translateToQString("NUMBER OF COLOR PATCHES FOR EACH SPOT COLOR:"), this);
    m_countLabel->setWordWrap(true);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(0, 100);
    m_slider->setFixedWidth(400);
    m_slider->setTickPosition(QSlider::TicksBothSides);
    m_slider->setTickInterval(25);
    m_spinBox = newSpinBox(QStringLiteral("NUMBER OF PATCHES SPINBOX"), this);
    m_spinBox->setRange(1, 100);
    m_spinBox->setMaximumWidth(70);
    m_resultLabel = new QLabel(this);
    m_resultLabel->setObjectName(QStringLiteral("RESULT LABEL"));
    m_resultLabel->setWordWrap(true);
    m_fillPageNote = new QLabel(translateToQString("IF THE NUMBER OF PATCHES IS TOO SMALL TO FILL A PAGE, SELECTING "
                                                   "THIS WILL ADD EXTRA PATCHES TO THE CHART UNTIL THE PAGE IS FULL. "
                                                   "OTHERWISE, ONLY THE NUMBER OF PATCHES SPECIFIED WILL BE ADDED."),
                                this);
    m_fillPageNote->setWordWrap(true);
    resetFontSize(m_fillPageNote);
    m_instructionLabel = new QLabel(this);
    m_fillPageBox = new QCheckBox(translateToQString("ADD EXTRA PATCHES TO FILL PAGE"), this);
    m_fillPageBox->setChecked(GeneralPreferences::instance()->fillPage());

    auto* spinRow = new QWidget(this);
    auto* spinLayout = new QHBoxLayout(spinRow);
    spinLayout->setContentsMargins(0, 2, 0, 0);
    spinLayout->addWidget(m_countLabel, 0, Qt::AlignVCenter);
    spinLayout->addWidget(m_spinBox, 0, Qt::AlignVCenter);
    spinLayout->addWidget(m_resultLabel, 0, Qt::AlignVCenter);

    auto* container = new SliderContainer(
        {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("100")},
        this);
    container->holder()->setWidget(m_slider);
    container->setSizePolicy(m_slider->sizePolicy());
    auto* sliderLayout = new QHBoxLayout;
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    sliderLayout->addWidget(container, 0, Qt::AlignTop);

    auto* options = new QWidget(this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    optionsLayout->addLayout(sliderLayout);
    optionsLayout->addWidget(spinRow);
    optionsLayout->addWidget(m_fillPageBox);
    optionsLayout->addWidget(m_fillPageNote);
    optionsLayout->addSpacing(30);
    optionsLayout->addWidget(m_firstIterationNote);
    options->setContentsMargins(pageHeaderSpacing(), 0, 0, 0);

    // Left as an alignment would leave it, but in a row with a stretch: an
    // aligned widget gets the height its wrapped texts need at the page's
    // whole width, less than at its own, and they were cut at the bottom.
    auto* optionsRow = new QHBoxLayout;
    optionsRow->setContentsMargins(0, 0, 0, 0);
    optionsRow->addWidget(options);
    optionsRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_headerLabel);
    layout->addSpacing(20);
    layout->addLayout(optionsRow);
    layout->addStretch();
    layout->addWidget(m_instructionLabel);

    sigfwd::connect(m_slider, &QSlider::valueChanged, this, [this](int p) { sliderMoved(p); });
    sigfwd::connect(m_spinBox, qOverload<int>(&QSpinBox::valueChanged), this, [this](int c) { countChanged(c); });
    sigfwd::connect(m_fillPageBox, &QCheckBox::toggled, this, [this](bool on) { fillPageToggled(on); });
}

SelectNumPatchesPerInkPage::~SelectNumPatchesPerInkPage() = default;

bool SelectNumPatchesPerInkPage::useOptimumLayout() { return true; }

void SelectNumPatchesPerInkPage::patchCountChanged(int) {}

void SelectNumPatchesPerInkPage::setFillPageOptionVisible(bool visible)
{
    if (!visible)
        m_fillPageBox->setChecked(true);
    m_fillPageBox->setVisible(visible);
    m_fillPageNote->setVisible(visible);
}

void SelectNumPatchesPerInkPage::fillPageChanged(bool) {}

void SelectNumPatchesPerInkPage::setPatchCount(int count)
{
    m_spinBox->setValue(count);
    countChanged(count);
}

int SelectNumPatchesPerInkPage::chartPages()
{
    int pages = 0, layouts = 0;
    computePagesAndLayouts(m_count, &pages, &layouts);
    return pages;
}

void SelectNumPatchesPerInkPage::setChartGeometry(const PatchesPerPage& patchesPerPage,
                                                  const PagesPerSheet& pagesPerSheet)
{
    m_patchesPerPage = patchesPerPage;
    m_pagesPerSheet = pagesPerSheet;
}

int SelectNumPatchesPerInkPage::sliderToCount(int p)
{
    if (p <= 25)
        return int(p / 25.0 * 4 + 1);
    if (p <= 50)
        return int((p - 25) / 25.0 * 5 + 5);
    if (p <= 75)
        return int((p - 50) / 25.0 * 15 + 10);
    if (p <= 99)
        return int((p - 75) / 25.0 * 75 + 25);
    return p == 100 ? 100 : 0;
}

int SelectNumPatchesPerInkPage::countToSlider(int c)
{
    if (c >= 1 && c <= 5)
        return int((c - 1) * 0.25 * 25);
    if (c <= 10)
        return int((c - 5) / 5.0 * 25 + 25);
    if (c <= 25)
        return int((c - 10) / 15.0 * 25 + 50);
    if (c <= 99)
        return int((c - 25) / 75.0 * 25 + 75);
    return c == 100 ? 100 : 0;
}

void SelectNumPatchesPerInkPage::computePagesAndLayouts(int count, int* pages, int* layouts)
{
    *pages = 0;
    *layouts = 0;
    const unsigned n = unsigned(std::max(inkCount(), 0));
    const double width = m_printDevice ? m_printDevice->printWidth() : -1.0;
    const double height = m_printDevice ? m_printDevice->printHeight() : -1.0;
    const int meterType = Measure::Meter::instance() ? Measure::Meter::instance()->meterType() : 0;
    const unsigned perPage = m_patchesPerPage ? m_patchesPerPage(meterType, width, height, useOptimumLayout()) : 0;
    // No room on a page (or no geometry): no pages rather than a division by zero.
    if (perPage == 0)
        return;
    const unsigned p = (unsigned(std::max(count, 0)) * n + perPage - 1) / perPage;
    *pages = int(p);
    const int perSheet = m_pagesPerSheet ? m_pagesPerSheet(meterType, width, height) : 0;
    if (perSheet > 0)
        *layouts = int((p + unsigned(perSheet) - 1) / unsigned(perSheet));
}

void SelectNumPatchesPerInkPage::sliderMoved(int position)
{
    m_sliderDriven = true;
    if (!m_spinDriven) {
        m_count = sliderToCount(position);
        m_spinBox->setValue(m_count);
    }
    m_sliderDriven = false;
}

void SelectNumPatchesPerInkPage::countChanged(int count)
{
    m_spinDriven = true;
    m_count = count;
    if (!m_sliderDriven)
        m_slider->setValue(countToSlider(count));
    m_spinDriven = false;
    if (m_showPagesAndLayouts) {
        int pages = 0, layouts = 0;
        computePagesAndLayouts(count, &pages, &layouts);
        const QString p =
            pages == 1 ? translateToQString("1 CHART PAGE") : translateToQString("%1 CHART PAGES").arg(pages);
        const QString l = layouts == 1 ? translateToQString("1 LAYOUT") : translateToQString("%1 LAYOUTS").arg(layouts);
        m_resultLabel->setText(QStringLiteral("(") + p + QStringLiteral(", ") + l + QStringLiteral(")"));
    } else {
        m_resultLabel->setText(translateToQString("NUMBER OF PATCHES:") + QLatin1Char(' ')
                               + QString::number(inkCount() * count));
    }
    if (!m_initialising)
        patchCountChanged(count);
}

void SelectNumPatchesPerInkPage::fillPageToggled(bool checked)
{
    GeneralPreferences::instance()->setFillPage(checked);
    fillPageChanged(checked);
}

void SelectNumPatchesPerInkPage::initializePage()
{
    m_printDevice = printDevice();
    m_instructionLabel->setText(translateToQString("CHOOSE THE NUMBER OF COLOR PATCHES TO PRINT AND CLICK %1.")
                                    .arg(wizardButtonName(wizard(), QWizard::NextButton)));
    m_initialising = true;
    m_spinBox->setValue(m_count);
    countChanged(m_count);
    m_initialising = false;
}

bool SelectNumPatchesPerInkPage::validatePage() { return true; }
