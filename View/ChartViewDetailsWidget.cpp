// The statistics column of a measured chart: three groups, filled by the
// owner and reporting the formula and highlight choices.
#include "View/ChartViewDetailsWidget.h"

#include "View/PatchDetailsWidget.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include "AppServices/SignalForwarding.h"
#include "Models/InkModel.h"
#include "Widgets/DeltaEFormulaComboBox.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Style.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kGroupWidth = 380;

// clang-format off
const char* const kStatisticRows[7][2] = {
    {"AVERAGE DELTA E:",          "AVERAGE DELTA E TEXT"},
    {"MAXIMUM DELTA E:",          "MAXIMUM DELTA E TEXT"},
    {"MAXIMUM DELTA E BEST 90%:", "MAXIMUM DELTA E BEST 90% TEXT"},
    {"PRIMARIES DELTA E:",        "PRIMARIES DELTA E TEXT"},
    {"PRIMARIES DELTA H:",        "PRIMARIES DELTA H TEXT"},
    {"GREY DELTA E:",             "GREY DELTA E TEXT"},
    {"SUBSTRATE DELTA E:",        "SUBSTRATE DELTA E TEXT"},
};
const char* const kHighlightEntries[] = {
    "NONE", "PATCHES WITH ABOVE AVERAGE DELTA E", "WORST 10 PERCENT", "SUBSTRATE", "PRIMARIES", "GREYS",
    "MAXIMUM DELTA E",
};
// clang-format on

QString statisticText(const double* value)
{
    // A missing or failed figure (NaN) reads as not available, like a negative one.
    if (!value || !(*value >= 0.0))
        return QStringLiteral("-");
    return QString::fromStdString(formatDoubleStd(*value, 2, 0));
}

} // namespace

QGroupBoxWithSizeHint::QGroupBoxWithSizeHint(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QGroupBoxWithSizeHint::~QGroupBoxWithSizeHint() = default;

QSize QGroupBoxWithSizeHint::sizeHint() const
{
    QSize size = QGroupBox::sizeHint();
    if (m_preferredWidth >= 0)
        size.setWidth(m_preferredWidth);
    if (m_preferredHeight >= 0)
        size.setHeight(m_preferredHeight);
    return size;
}

ChartViewDetailsWidget::ChartViewDetailsWidget(QWidget* parent, bool hideHighlights) : QFrame(parent)
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addSpacing(20);

    m_statisticsGroup = new QGroupBoxWithSizeHint(translateToQString("STATISTICS"), this);
    m_statisticsGroup->setPreferredWidth(kGroupWidth);
    m_formulaBox = new DeltaEFormulaComboBox(m_statisticsGroup);
    auto* formulaForm = new QFormLayout;
    formulaForm->setContentsMargins(0, 0, 0, 0);
    formulaForm->addRow(newLabelDefaultSize(TranslatedText(std::string("DELTA E FORMULA:")), m_statisticsGroup),
                        m_formulaBox);
    auto* valuesForm = new QFormLayout;
    valuesForm->setSpacing(2);
    valuesForm->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        m_values[i] = newLabelDefaultSize(TranslatedText(QString()), m_statisticsGroup);
        m_values[i]->setObjectName(QString::fromLatin1(kStatisticRows[i][1]));
        valuesForm->addRow(newLabelDefaultSize(TranslatedText(std::string(kStatisticRows[i][0])), m_statisticsGroup),
                           m_values[i]);
    }
    auto* statisticsLayout = new QVBoxLayout(m_statisticsGroup);
    statisticsLayout->addLayout(formulaForm);
    statisticsLayout->addWidget(new LineWidget(m_statisticsGroup, Qt::Horizontal));
    statisticsLayout->addLayout(valuesForm);
    m_statisticsGroup->setSizePolicy(m_statisticsGroup->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    m_statisticsGroup->setEnabled(false);

    m_highlightsGroup = new QGroupBoxWithSizeHint(translateToQString("HIGHLIGHTS"), this);
    m_highlightsGroup->setPreferredWidth(kGroupWidth);
    m_highlightBox = newComboBox(QStringLiteral("HIGHLIGHT COMBOBOX"), m_highlightsGroup);
    for (const char* entry : kHighlightEntries)
        m_highlightBox->addItem(translateToQString(entry));
    auto* highlightForm = new QFormLayout(m_highlightsGroup);
    highlightForm->setContentsMargins(16, 10, 16, 10);
    highlightForm->addRow(newLabelDefaultSize(TranslatedText(std::string("CONTENTS:")), m_highlightsGroup),
                          m_highlightBox);

    auto* detailsGroup = new QGroupBoxWithSizeHint(translateToQString("PATCH DETAILS"), this);
    detailsGroup->setPreferredWidth(kGroupWidth);
    m_patchDetails = new PatchDetailsWidget(this, QString(), QString(), Qt::Vertical);
    auto* detailsLayout = new QVBoxLayout(detailsGroup);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addWidget(m_patchDetails);

    main->addWidget(m_statisticsGroup);
    main->addWidget(m_highlightsGroup);
    main->addWidget(detailsGroup, 1);
    if (hideHighlights)
        m_highlightsGroup->hide();

    sigfwd::connect(m_formulaBox, &QComboBox::currentIndexChanged, this,
                    [this](int index) { onDifferenceFunctionIndexChanged(index); });
}

ChartViewDetailsWidget::~ChartViewDetailsWidget() = default;

void ChartViewDetailsWidget::onDifferenceFunctionIndexChanged(int index)
{
    if (index >= 0)
        differenceFunctionChanged(static_cast<TLabSpace::DifferenceFunction>(index));
}

TLabSpace::DifferenceFunction ChartViewDetailsWidget::differenceFunction() const
{
    return static_cast<TLabSpace::DifferenceFunction>(m_formulaBox->currentFormula());
}

bool ChartViewDetailsWidget::setDifferenceFunction(TLabSpace::DifferenceFunction formula)
{
    return m_formulaBox->setCurrentFormula(formula);
}

void ChartViewDetailsWidget::setStatistics(const double* average, const double* maximum, const double* maximumBest90,
                                           const double* primariesDeltaE, const double* primariesDeltaH,
                                           const double* greyDeltaE, const double* substrateDeltaE)
{
    m_statisticsGroup->setEnabled(true);
    const double* values[] = {average,         maximum,    maximumBest90,  primariesDeltaE,
                              primariesDeltaH, greyDeltaE, substrateDeltaE};
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(statisticText(values[i]));
}

void ChartViewDetailsWidget::clearStatistics()
{
    const double none = -1.0;
    setStatistics(&none, &none, &none, &none, &none, &none, &none);
    m_statisticsGroup->setEnabled(false);
}

void ChartViewDetailsWidget::setPatchDetails(const std::vector<boost::shared_ptr<InkModel>>& inks,
                                             const std::vector<std::string>& inkNames,
                                             const std::vector<double>& inkValues, const std::vector<double>& targetLab,
                                             const std::vector<double>& measuredLab, double deltaE)
{
    m_patchDetails->setChannels(inks, inkNames, QStringLiteral("PERCENTAGES"), {});
    m_patchDetails->showValues(inkValues, targetLab, measuredLab, deltaE);
}

void ChartViewDetailsWidget::setMeasured(bool measured)
{
    if (!measured)
        m_highlightBox->setCurrentIndex(HighLightNone);
    m_highlightsGroup->setEnabled(measured);
    m_patchDetails->setMeasuredVisible(measured);
}

void ChartViewDetailsWidget::setPatchTitles(const std::string& targetTitle, const std::string& measuredTitle)
{
    m_patchDetails->setTitles(QString::fromStdString(targetTitle), QString::fromStdString(measuredTitle));
}

int ChartViewDetailsWidget::highlight() const { return m_highlightBox->currentIndex(); }

bool ChartViewDetailsWidget::setHighlight(HighLightValue value)
{
    // A value the box does not list would blank the box; it keeps its entry.
    if (value >= 0 && value < m_highlightBox->count())
        m_highlightBox->setCurrentIndex(value);
    highlightChanged(value);
    return m_highlightBox->currentIndex() == value;
}
