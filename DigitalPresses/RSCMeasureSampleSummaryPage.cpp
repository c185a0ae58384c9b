#include "DigitalPresses/RSCMeasureSampleSummaryPage.h"

#include "DigitalPresses/RSCRun.h"
#include "DigitalPresses/RSCRefineSpotColorsModel.h"
#include "DigitalPresses/RSCSpotConversions.h"
#include "DigitalPresses/RSCSpotConversionsSummaryWidget.h"

#include "AppServices/SignalForwarding.h"
#include "Imported/HueMeasureUiShared/MeasureController.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/ColorObjectListView.h"
#include "View/MeasureSampleDialog.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/WidgetFactories.h"
#include "Widgets/ColorValueWidget.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/Style.h"
#include "Widgets/WidgetHolder.h"
#include "WizardParts/InkRefinementModel.h"
#include "WizardParts/InksRefinement.h"

#include <boost/make_shared.hpp>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <set>

namespace {

constexpr int kQuitLaterStage = 1;
constexpr int kRefinedValuesOption = 2;

boost::shared_ptr<StrategyModel> strategyOf(const boost::shared_ptr<InkRefinementModel>& conversion)
{
    return conversion ? boost::dynamic_pointer_cast<StrategyModel>(conversion->strategy()) : nullptr;
}

// Original colour on the left, measured sample on the right.
class TwoColorWidget : public QWidget
{
public:
    explicit TwoColorWidget(QWidget* parent) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setColors(const QColor& left, const QColor& right)
    {
        m_left = left;
        m_right = right;
        update();
    }
    QSize sizeHint() const override { return QSize(55, 58); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = rect().adjusted(1, 1, -3, -3);
        drawRectShadow(&painter, r, 2, 2, 2);
        painter.setPen(Qt::NoPen);
        painter.fillRect(r, m_left);
        const int half = r.left() + r.width() / 2;
        painter.fillRect(QRect(QPoint(half, r.top()), r.bottomRight()), m_right);
    }

private:
    QColor m_left;
    QColor m_right;
};

// One spot conversion of the measure-sample method: the original and the
// measured colour with the delta E between them, the value sets, and
// measuring again or going back to earlier values.
class MeasureSampleSpotConversionWidget : public RSCSpotConversionWidget
{
public:
    explicit MeasureSampleSpotConversionWidget(QWidget* parent);
    ~MeasureSampleSpotConversionWidget() override { m_changeConnection.reset(); }

    void setSpotConversion(const boost::shared_ptr<InkRefinementModel>& conversion) override;

private:
    void setupColumns();
    void updateValues();
    void onRemeasureClicked();
    void onResetToOriginalClicked();
    void onResetToPreviousClicked();

    ColorObjectListView* m_view;
    boost::shared_ptr<ColorObjectListQtModel> m_model;
    WidgetHolder<QWidget>* m_samplePanel;
    LabValueWidget* m_originalLab;
    LabValueWidget* m_sampleLab;
    TwoColorWidget* m_swatch;
    QLabel* m_deltaE;
    QPushButton* m_measure;
    QPushButton* m_resetToOriginal;
    QPushButton* m_resetToPrevious;
    boost::shared_ptr<InkRefinementModel> m_conversion;
    boost::shared_ptr<ScopedConnection> m_changeConnection;
};

MeasureSampleSpotConversionWidget::MeasureSampleSpotConversionWidget(QWidget* parent) : RSCSpotConversionWidget(parent)
{
    setObjectName(QStringLiteral("MeasureSampleSpotConversionWidget"));
    setMinimumHeight(225);
    m_model = boost::make_shared<ColorObjectListQtModel>(0);
    m_view = new ColorObjectListView(this);
    m_view->setObjectName(QStringLiteral("SPOT CONVERSIONS LIST VIEW"));
    m_view->setFrameStyle(QFrame::Box);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->setListModel(m_model);

    m_measure = newPushButton(TranslatedText(std::string("REMEASURE SAMPLE")), this);
    m_resetToOriginal = newPushButton(TranslatedText(std::string("RESET TO ORIGINAL VALUES")), this);
    m_resetToPrevious = newPushButton(TranslatedText(std::string("RESET TO PREVIOUS VALUES")), this);

    m_samplePanel = new WidgetHolder<QWidget>(this);
    auto* panel = new QWidget(m_samplePanel);
    m_originalLab = newLabValueWidget(QStringLiteral("ORIGINAL LAB VALUES"), panel,
                                      ColorValueWidget::TitleOptions{translateToQString("ORIGINAL"), 0, 1}, 2);
    m_sampleLab = newLabValueWidget(QStringLiteral("SAMPLE LAB VALUES"), panel,
                                    ColorValueWidget::TitleOptions{translateToQString("SAMPLE"), 0, 1}, 2);
    m_swatch = new TwoColorWidget(panel);
    m_swatch->setObjectName(QStringLiteral("SAMPLE SWATCH"));
    m_deltaE = new QLabel(panel);
    m_deltaE->setObjectName(QStringLiteral("SAMPLE DELTA E"));
    applyDefaultFontSize(m_deltaE);
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(0, 16, 0, 0);
    middle->setSpacing(6);
    middle->addWidget(m_swatch);
    middle->addWidget(m_deltaE, 0, Qt::AlignHCenter);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(12);
    panelLayout->addWidget(m_originalLab, 0, Qt::AlignTop);
    panelLayout->addLayout(middle);
    panelLayout->addWidget(m_sampleLab, 0, Qt::AlignTop);
    m_samplePanel->setWidget(panel);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    buttons->addStretch();
    buttons->addWidget(m_resetToOriginal);
    buttons->addWidget(m_resetToPrevious);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_samplePanel, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    layout->addWidget(m_measure, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    layout->addWidget(m_view);
    layout->addSpacing(2);
    layout->addLayout(buttons);
    layout->addStretch();

    sigfwd::connect(m_measure, &QPushButton::clicked, this, [this] { onRemeasureClicked(); });
    sigfwd::connect(m_resetToOriginal, &QPushButton::clicked, this, [this] { onResetToOriginalClicked(); });
    sigfwd::connect(m_resetToPrevious, &QPushButton::clicked, this, [this] { onResetToPreviousClicked(); });
}

void MeasureSampleSpotConversionWidget::setSpotConversion(const boost::shared_ptr<InkRefinementModel>& conversion)
{
    m_conversion = conversion;
    setupColumns();
    updateValues();
    m_changeConnection.reset();
    if (m_conversion)
        m_changeConnection = makeScopedConnection(m_conversion->changed.connect([this] { updateValues(); }));
}

void MeasureSampleSpotConversionWidget::setupColumns()
{
    ListQtModel::Columns columns;
    const auto strategy = strategyOf(m_conversion);
    if (m_conversion && strategy) {
        columns.push_back(boost::make_shared<RSCSpotConversionValuesColumnDelegate>());
        const auto inks = strategy->outputInks();
        const auto abbreviations = strategy->outputInkAbbreviations();
        const auto forMC = strategy->inksForMC();
        for (std::size_t i = 0; i < inks.size(); ++i) {
            if (forMC.count(inks[i]))
                continue;
            auto channel = boost::make_shared<RSCSpotConversionChannelColumnDelegate>(
                int(i), spotConversionChannelAbbreviation(i < abbreviations.size() ? abbreviations[i] : std::string()),
                RSCSpotConversionChannelColumnDelegate::EditedMarker);
            channel->setHeaderPixmap(colorObjectSwatchPixmap(inks[i]), 0, true);
            channel->setEditable(false);
            columns.push_back(channel);
        }
        for (const auto& column : columns)
            column->setResizeMode(2);
    }
    m_model->setColumns(columns);
}

void MeasureSampleSpotConversionWidget::updateValues()
{
    const auto strategy = strategyOf(m_conversion);
    const auto solid = m_conversion ? m_conversion->solidModel() : nullptr;
    if (!strategy || !solid)
        return;
    double original[3] = {0.0, 0.0, 0.0};
    strategy->exceptionLab(solid->values(RSCSpotConversionItem::Original).values, original, m_conversion->ink());
    const ColorValues& measured = solid->sampleLab();
    double sample[3] = {0.0, 0.0, 0.0};
    for (std::size_t i = 0; i < 3 && i < measured.values.size(); ++i)
        sample[i] = measured.values[i];
    // A marked measurement of exactly 0, 0, 0 is taken for none as well.
    const bool hasSample = !measured.unset && (sample[0] != 0.0 || sample[1] != 0.0 || sample[2] != 0.0);
    m_samplePanel->setVisible(hasSample);
    m_swatch->setColors(spotConversionDisplayColor(original), spotConversionDisplayColor(sample));
    m_deltaE->setText(QStringLiteral("dE ")
                      + QString::fromStdString(formatDoubleStd(m_conversion->deltaE(original, sample), 1, 0)));
    double rows[5];
    spotConversionLabRows(original, rows);
    m_originalLab->setValues(rows, nullptr);
    spotConversionLabRows(sample, rows);
    m_sampleLab->setValues(rows, nullptr);

    const bool stepped =
        !sameValueSet(solid->values(RSCSpotConversionItem::Previous), solid->values(RSCSpotConversionItem::Original));
    std::vector<ItemModelPtr> items;
    items.push_back(boost::make_shared<RSCSpotConversionItem>(m_conversion, RSCSpotConversionItem::Original));
    if (stepped)
        items.push_back(boost::make_shared<RSCSpotConversionItem>(m_conversion, RSCSpotConversionItem::Previous));
    items.push_back(boost::make_shared<RSCSpotConversionItem>(m_conversion, RSCSpotConversionItem::New));
    m_view->setUpdatesEnabled(false);
    m_model->clear();
    m_model->insertItems(0, items);
    m_view->fitWidthAndHeight(0);
    m_view->setUpdatesEnabled(true);
    m_resetToPrevious->setVisible(stepped);
    m_measure->setText(translateToQString(hasSample ? "REMEASURE ORIGINAL SAMPLE" : "MEASURE ORIGINAL SAMPLE"));
}

void MeasureSampleSpotConversionWidget::onRemeasureClicked()
{
    if (!m_conversion)
        return;
    try {
        if (measureSpotColorSample(this, m_conversion, false) == 0)
            updateValues();
    } catch (const std::exception& e) {
        QMessageBox::warning(
            this, translateToQString("MESSAGE"),
            translateReplacingToQString("ERROR REFINING CONVERSION (%1)", {"%1", e.what()}, std::string()),
            QMessageBox::Ok);
    }
}

void MeasureSampleSpotConversionWidget::onResetToOriginalClicked()
{
    const auto solid = m_conversion ? m_conversion->solidModel() : nullptr;
    if (!solid)
        return;
    solid->resetToInitialValues();
    solid->setSampleLab(ColorValues{{0.0, 0.0, 0.0}, true});
    updateValues();
}

void MeasureSampleSpotConversionWidget::onResetToPreviousClicked()
{
    const auto solid = m_conversion ? m_conversion->solidModel() : nullptr;
    if (!solid)
        return;
    solid->resetToAppliedValues();
    solid->setSampleLab(ColorValues{{0.0, 0.0, 0.0}, true});
    updateValues();
}

// The spot colour's swatch as a 13 x 13 image with a white border.
QPixmap inkSwatch(const boost::shared_ptr<InkModel>& ink)
{
    QImage image(13, 13, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::array<double, 3> rgb = ink ? ink->rgb() : std::array<double, 3>{1.0, 1.0, 1.0};
    QPainter painter(&image);
    painter.fillRect(QRect(1, 1, 11, 11), QColor(int(rgb[0] * 255.0), int(rgb[1] * 255.0), int(rgb[2] * 255.0)));
    painter.end();
    return QPixmap::fromImage(image);
}

// The run of the refine-spot-colours wizard the dialog's parent belongs to,
// whose press the sample was printed on; none outside one.
boost::shared_ptr<RSCRefineSpotColorsModel> runOf(QWidget* parent)
{
    for (QWidget* w = parent; w; w = w->parentWidget())
        if (auto* run = dynamic_cast<RSCRun*>(w))
            return run->wizardData();
    return nullptr;
}

} // namespace

std::array<double, 3> spotSampleReferenceOf(double l, double a, double b)
{
    return {std::clamp(l + 1.3, 0.0, 100.0), std::clamp(a - 1.6, -128.0, 127.0), std::clamp(b + 1.1, -128.0, 127.0)};
}

int measureSpotColorSample(QWidget* parent, const boost::shared_ptr<InkRefinementModel>& conversion,
                           bool allowQuitLater)
{
    const auto solid = conversion ? conversion->solidModel() : nullptr;
    const auto strategy = strategyOf(conversion);
    if (!solid || !strategy)
        return 1;
    // Where the sample is described depends on the instrument's class, known
    // once an instrument is connected: the first cycle's dialog would else
    // describe another instrument than the later ones.
    if (!MeasureSampleDialog::instrumentReady(parent))
        return 1;
    MeasureSampleDialog dialog(parent, Qt::Sheet, -1);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setConfirmMeasurement(false);
    if (allowQuitLater)
        dialog.addQuitLaterButton();
    const auto ink = conversion->ink();
    // The ink's name is text, not markup.
    const QString sample = translateReplacingToQString(
        "THE SAMPLE OF SPOT COLOR %1 '%2' (LOWERCASE)", {"%1", pixmapToHtmlImage(inkSwatch(ink)).toStdString()},
        {"%2", QString::fromStdString(ink ? ink->name() : std::string()).toHtmlEscaped().toStdString()}, std::string());
    if (Measure::Meter::instance()->meterClass() == Measure::Meter::TableClass)
        dialog.setSampleDescription(sample, QString());
    else
        dialog.setSampleDescription(QString(), sample);

    const std::vector<double> previous = solid->values(RSCSpotConversionItem::Previous).values;
    double expected[3] = {0.0, 0.0, 0.0};
    strategy->exceptionLab(previous, expected, nullptr);
    const std::array<double, 3> reference = spotSampleReferenceOf(expected[0], expected[1], expected[2]);
    dialog.setReferenceValues(reference[0], reference[1], reference[2]);
    // In a run on a press of the print world the simulated instrument reads
    // the spot colour as the press printed its current values (a patch of a
    // test chart or of the variations), so that no refinement converges by
    // reading its own aim. Where the press never printed them, the user
    // prints the sample on the press outside the program, as on real
    // presses: the simulated world prints that sample then and the
    // instrument reads it. Outside such a run it reads blank paper.
    std::vector<double> percent;
    for (double v : previous)
        percent.push_back(v * 100.0);
    dialog.setSimulatedReader([run = runOf(parent), percent] {
        std::array<double, 3> lab{0.0, 0.0, 0.0};
        const auto configuration = run ? run->pressConfiguration() : nullptr;
        const std::string press = configuration ? configuration->pressId() : std::string();
        if (!press.empty())
            run->pressJoinsPrintWorld();
        if (!press.empty()
            && (Measure::simulatedPrintedValuesReading(press, percent, lab.data())
                || Measure::simulatedSampleReading(press, percent, lab.data())))
            return std::optional<std::array<double, 3>>(lab);
        return std::optional<std::array<double, 3>>();
    });
    if (!dialog.measure() || dialog.result() != QDialog::Accepted)
        return 1;
    const double* lab = dialog.measurement().measurement();
    if (!lab)
        // Quit later before any sample was measured: nothing to store.
        return dialog.quitLaterRequested() ? 2 : 1;
    const double measured[3] = {lab[0], lab[1], lab[2]};
    // The previous values should print the spot colour's own colour, its
    // reference: the correction aims off their prediction by what the
    // sample misses of that colour, so a sample read on target keeps them.
    // Aiming off by what it misses of the previous prediction would, from
    // the second cycle on, chase the aim of the cycle before; aiming off by
    // what it misses of the original values' colour would move values that
    // print on target. Without a reference, the original colour the page
    // shows beside the sample is the aim.
    double wanted[3] = {0.0, 0.0, 0.0};
    if (!strategy->referenceLab(ink, wanted))
        strategy->exceptionLab(solid->values(RSCSpotConversionItem::Original).values, wanted, ink);
    std::vector<double> values(previous.size(), 0.0);
    strategy->refineFromSample(previous, measured, strategy->inksForMC(), values, wanted);
    solid->setSampleLab(ColorValues{{measured[0], measured[1], measured[2]}, false});
    solid->setCurrentValues(ColorValues{values, false});
    return dialog.quitLaterRequested() ? 2 : 0;
}

RSCMeasureSampleSummaryPage::RSCMeasureSampleSummaryPage(RSCRun* run) : RSCPage(run)
{
    setObjectName(QStringLiteral("RSCMeasureSampleSummaryPage"));
    m_cycleLabel = new QLabel(this);
    auto* refinedLabel = new QLabel(translateToQString("THE REFINED VALUES OF THE SPOT COLORS ARE:"), this);
    m_summary = new RSCSpotConversionsSummaryWidget(this);
    m_summary->setConversionWidget(new MeasureSampleSpotConversionWidget(m_summary));
    m_anotherCycleLabel = new QLabel(this);
    m_finishLabel =
        new QLabel(translateReplacingToQString("TO FINALIZE REFINING OF THE SPOT COLORS CLICK %1.",
                                               {"%1", translateToQString("FINISH").toStdString()}, std::string()),
                   this);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(pageHeaderSpacing());
    row->addWidget(m_summary);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cycleLabel);
    layout->addSpacing(16);
    layout->addWidget(refinedLabel);
    layout->addSpacing(16);
    layout->addLayout(row);
    layout->addSpacing(16);
    layout->addWidget(m_anotherCycleLabel);
    layout->addWidget(m_finishLabel);
}

RSCMeasureSampleSummaryPage::~RSCMeasureSampleSummaryPage() { m_finishConnection.reset(); }

void RSCMeasureSampleSummaryPage::initializePage()
{
    RSCRefineSpotColorsModel* data = model();
    setNextId(RSCRun::SelectRefiningMethodPageId);
    m_anotherCycleLabel->setText(translateReplacingToQString(
        "TO START ANOTHER REFINING CYCLE CLICK %1.",
        {"%1", wizardButtonName(wizard(), QWizard::NextButton).toStdString()}, std::string()));
    setTitle(makeTitle(data->cycle() + 1, translateToQString("REFINE AUTOMATICALLY BY MEASURING A PRINTED SAMPLE"),
                       QString()));
    m_cycleLabel->setText(translateReplacingToQString("REFINING CYCLE %1 HAS BEEN COMPLETED.",
                                                      {"%1", std::to_string(data->cycle() + 1)}, std::string()));
    std::vector<boost::shared_ptr<InkRefinementModel>> conversions;
    for (const auto& ink : data->cycleSpotColors())
        if (const auto conversion = data->inkData(ink))
            conversions.push_back(conversion);
    m_summary->setSpotConversions(conversions);
    showFinishButton(true, QString());
    m_finishConnection.reset();
    if (QAbstractButton* finish = finishButton())
        m_finishConnection =
            makeScopedQtConnection(sigfwd::connect(finish, &QAbstractButton::clicked, [this] { onFinishClicked(); }));
}

void RSCMeasureSampleSummaryPage::endFinish()
{
    showFinishButton(false, QString());
    m_finishConnection.reset();
}

void RSCMeasureSampleSummaryPage::onFinishClicked()
{
    setNextId(RSCRun::SummaryPageId);
    wizard()->next();
}

bool RSCMeasureSampleSummaryPage::validatePage()
{
    endFinish();
    RSCRefineSpotColorsModel* data = model();
    data->setCycle(data->cycle() + 1);
    data->setResumeRecord(nullptr);
    data->commitNewValues(data->cycleSpotColors(), kRefinedValuesOption);
    return true;
}

void RSCMeasureSampleSummaryPage::cleanupPage()
{
    endFinish();
    RSCPage::cleanupPage();
}

bool RSCMeasureSampleSummaryPage::autoAdvanceOnResume()
{
    // The record may be gone already: an earlier summary forgets it.
    const auto record = model()->resumeRecord();
    return !(record && record->PageId == kQuitLaterStage);
}

void RSCMeasureSampleSummaryPage::onShown() { run()->showQuitLaterButton(true, kQuitLaterStage, QString()); }
