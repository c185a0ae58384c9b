// The issues and remarks of converting a classic strategy.
#include "Strategies/ConversionCompatibilityWidget.h"

#include "Imported/HueCoreShared/StrategyDatabase.h"
#include "Models/InkModel.h"
#include "Models/StrategyModel.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/ToggleControls.h"
#include "Widgets/WarningWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

UnsupportedFeatures::UnsupportedFeatures(const StrategyModelPtr& strategy) : m_strategy(strategy)
{
    if (strategy && strategy->handle())
        m_features = TCMS_ColTransfGetUnsupportedFeatures(strategy->handle(), 3);
    // A strategy the library cannot answer for reports nothing.
    if (!m_features)
        m_features = std::make_shared<std::set<int>>();
}

bool UnsupportedFeatures::hasFeature(int feature) const { return m_features->count(feature) != 0; }

bool UnsupportedFeatures::usesBlackGeneration() const
{
    return hasFeature(4) || hasFeature(5) || hasFeature(6) || hasFeature(14) || hasFeature(15);
}

int UnsupportedFeatures::issueCount() const
{
    int count = 0;
    for (const int single : {1, 2, 9, 18, 0, 3, 8, 10, 11, 12, 16})
        count += hasFeature(single) ? 1 : 0;
    count += usesBlackGeneration() ? 1 : 0;
    count += usesConstantHueGamutMapping() ? 1 : 0;
    count += hasOptimizedProfiledInks() && usesMatchInks() ? 1 : 0;
    return count;
}

std::vector<InkModelPtr> UnsupportedFeatures::refinedInks() const
{
    return m_strategy ? m_strategy->inkModificationInks() : std::vector<InkModelPtr>();
}

namespace {

QWidget* labelsWidget(const std::vector<QString>& texts, bool wrapFirst)
{
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    bool first = true;
    for (const QString& text : texts) {
        auto* label = new QLabel(text, widget);
        label->setWordWrap(first && wrapFirst);
        layout->addWidget(label);
        first = false;
    }
    return widget;
}

QWidget* refinedInksWidget(const UnsupportedFeatures& features)
{
    QWidget* widget =
        labelsWidget({translateToQString("THE CONVERTED COLOR STRATEGY WILL NO LONGER CONTAIN INK REFINEMENT. THE "
                                         "REFINED VALUES WILL BE STORED AS CUSTOM VALUES FOR THE FOLLOWING INKS:")},
                     true);
    auto* layout = static_cast<QVBoxLayout*>(widget->layout());
    for (const InkModelPtr& ink : features.refinedInks()) {
        if (!ink)
            continue;
        auto* row = new QWidget(widget);
        auto* rowLayout = new QHBoxLayout(row);
        const std::array<double, 3> rgb = ink->rgb();
        auto* swatch = new QLabel(row);
        swatch->setPixmap(makeSwatchPixmap(QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), 255)));
        swatch->setMinimumSize(20, 20);
        rowLayout->addWidget(swatch, 1);
        rowLayout->addWidget(new QLabel(QString::fromUtf8(ink->displayName().c_str()), row), 1);
        layout->addWidget(row, 1);
    }
    return widget;
}

} // namespace

ConversionCompatibilityItemWidget::ConversionCompatibilityItemWidget(ConversionCompatibilityWidget* owner,
                                                                     const QString& heading, const QString& detail,
                                                                     bool isIssue)
    : m_owner(owner), m_detail(new QLabel(detail, this))
{
    setUp(heading, isIssue);
}

ConversionCompatibilityItemWidget::ConversionCompatibilityItemWidget(ConversionCompatibilityWidget* owner,
                                                                     const QString& heading, QWidget* detail,
                                                                     bool isIssue)
    : m_owner(owner), m_detail(detail)
{
    m_detail->setParent(this);
    setUp(heading, isIssue);
}

ConversionCompatibilityItemWidget::~ConversionCompatibilityItemWidget() = default;

void ConversionCompatibilityItemWidget::setUp(const QString& heading, bool isIssue)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_triangle = new DisclosureTriangle(this);
    m_triangle->setOpen(true);
    m_heading = new WarningWidget(this);
    QFont font = m_heading->label()->font();
    font.setBold(true);
    m_heading->label()->setFont(font);
    m_heading->setWarning(heading);
    if (!isIssue)
        m_heading->iconLabel()->setPixmap(QPixmap(QStringLiteral(":/job_info.png")));
    m_detail->setContentsMargins(20, 4, 4, 4);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_triangle, 0, 0);
    layout->addWidget(m_heading, 0, 1);
    layout->addWidget(m_detail, 1, 1);
    m_triangle->toggledWithModifiers.connect(
        [this](bool open, const Qt::KeyboardModifiers& modifiers) { onToggled(open, modifiers); });
    applyOpen(true);
}

void ConversionCompatibilityItemWidget::applyOpen(bool open)
{
    m_detail->setVisible(open);
    if (open)
        setFixedHeight(QWIDGETSIZE_MAX);
    else
        setFixedHeight(m_heading->height() + 8);
}

void ConversionCompatibilityItemWidget::onToggled(bool open, const Qt::KeyboardModifiers& modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        m_owner->setAllItemsOpen(open);
        return;
    }
    applyOpen(open);
}

ConversionCompatibilityWidget::ConversionCompatibilityWidget(const UnsupportedFeatures& features, QWidget* parent)
    : QScrollArea(parent), m_contentWidget(new QWidget(this))
{
    setObjectName(QStringLiteral("ISSUES AND REMARKS"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedWidth(746);
    m_contentWidget->setStyleSheet(QStringLiteral("background-color:white;"));
    m_contentWidget->setFixedWidth(742);
    m_itemsLayout = new QVBoxLayout(m_contentWidget);
    m_itemsLayout->setContentsMargins(0, 0, 0, 0);
    m_itemsLayout->setSpacing(0);

    struct Entry
    {
        bool shown;
        const char* objectName;
        const char* heading;
        const char* detail; // null: a widget of its own
        int widget;         // 1 refined inks, 2 black generation, 3 output channels
        bool isIssue;
    };
    // clang-format off
    const Entry entries[] = {
        {features.overrulesSubstrate(), "OVERRULE SUBSTRATE ITEM", "THE CLASSIC STRATEGY OVERRULES SUBSTRATE COLOR.", "THE CONVERTED STRATEGY WILL NO LONGER SPECIFY ITS OWN SUBSTRATE COLOR", 0, true},
        {features.usesInkRefinement(), "INK REFINEMENT ITEM", "THE CLASSIC STRATEGY USES INK REFINEMENT.", nullptr, 1, true},
        {features.convertsProcessInks(), "CONVERT PROCESS INK ITEM", "THE CLASSIC STRATEGY CONVERTS SOME PROCESS INKS.", "THE DEVICE LINK FOR PROCESS INKS WILL BE RECALCULATED.", 0, true},
        {features.usesTuningCurves(), "TUNING CURVES ITEM", "THE CLASSIC STRATEGY USES TUNING CURVES.", "THE TUNING CURVES WILL BE REMOVED FROM THE CONVERTED STRATEGY", 0, true},
        {features.specifiesIlluminant(), "ILLUMINANTS ITEM", "THE CLASSIC STRATEGY SPECIFIES AN ILLUMINANT.", "THE CONVERTED STRATEGY WILL USE THE DEFAULT ILLUMINANT: D50.", 0, true},
        {features.hasDeviceLinkRefinement(), "DEVICE LINK REFINEMENT ITEM", "THE CLASSIC STRATEGY HAS DEVICE LINK REFINEMENT.", "THE REFINEMENT WILL BE REMOVED", 0, true},
        {features.hasRefinedSpotColors(), "REFINED SPOT COLORS ITEM", "THE CLASSIC STRATEGY USES DEVICE LINK REFINEMENT ON SPOT COLORS.", "THE REFINEMENT WILL BE REMOVED", 0, true},
        {features.usesMatchInks(), "MATCH INKS ITEM", "THE CLASSIC STRATEGY USES MATCH INKS.", "THE CONVERTED STRATEGY WILL USE MATCH SOLIDS.", 0, true},
        {features.hasMaxCoverage300(), "MAX COVERAGE ITEM", "THE CLASSIC STRATEGY HAS A MAXIMUM COVERAGE FOR SATURATED COLORS OF 300 PERCENT.", "THE MAX COVERAGE WILL BE SET TO 400 PERCENT.", 0, true},
        {features.hasOptimizedProfiledInks() && features.usesMatchInks(), "DOT GAIN CURVE ITEM", "THE CLASSIC STRATEGY HAS OPTIMIZED CONVERSION FOR PROFILED INKS.", "THE CONVERTED STRATEGY WILL NOT USE AN OPTIMIZED CONVERSION FOR PROFILED INKS.", 0, true},
        {features.usesInkMapping(), "INK MAPPING ITEM", "THE CLASSIC STRATEGY USES INK MAPPING.", "THE CONVERTED STRATEGY WILL USE INK BOOK MAPPING WHERE POSSIBLE.", 0, false},
        {features.usesBlackGeneration(), "BLACK GENERATION ITEM", "THE CLASSIC STRATEGY USES BLACKGENERATION.", nullptr, 2, true},
        {features.hasNonRelativeRenderingIntent(), "RENDERING INTENT ITEM", "THE CLASSIC STRATEGY HAS A NON RELATIVE RENDERING INTENT.", "THE RENDERING INTENT WILL BE SET TO RELATIVE.", 0, true},
        {features.usesConstantHueGamutMapping(), "GAMUT MAPPING ITEM", "THE CLASSIC STRATEGY USES CONSTANT HUE GAMUT MAPPING.", "THE DEFAULT GAMUT MAPPING (CLOSEST COLOR) WILL BE USED.", 0, true},
        {features.hasUnsupportedOutputChannels(), "CMYK POLICY ITEM", "THE CLASSIC COLOR STRATEGY USES AN UNSUPPORTED 'OUTPUT CHANNELS' SETTING FOR PROCESS INKS.", nullptr, 3, true},
    };
    // clang-format on
    for (const Entry& entry : entries) {
        if (!entry.shown)
            continue;
        const QString heading = translateToQString(entry.heading);
        ConversionCompatibilityItemWidget* item = nullptr;
        if (entry.detail) {
            item =
                new ConversionCompatibilityItemWidget(this, heading, translateToQString(entry.detail), entry.isIssue);
        } else {
            QWidget* detail = nullptr;
            if (entry.widget == 1)
                detail = refinedInksWidget(features);
            else if (entry.widget == 2)
                detail = labelsWidget(
                    {translateToQString("THE FOLLOWING BLACKGENERATION SETTINGS WILL BE USED:"),
                     translateToQString("- ICC DESTINATION PROFILES WILL USE B2A TABLES."),
                     translateToQString("- CMYK VANTREL DESTINATION PROFILES WILL USE SINGLE COLOR BLACK."),
                     translateToQString("- MULTI-CHANNEL VANTREL DESTINATION PROFILES WILL USE MINIMAL BLACK.")},
                    true);
            else
                detail = labelsWidget(
                    {translateToQString("THE CONVERTED STRATEGY WILL USE THE SETTING 'GENERATE ONLY CMYK'.")}, true);
            item = new ConversionCompatibilityItemWidget(this, heading, detail, entry.isIssue);
        }
        item->setParent(m_contentWidget);
        item->setObjectName(QString::fromLatin1(entry.objectName));
        addItem(item);
    }
    if (!m_hasItems) {
        auto* none = new QWidget(m_contentWidget);
        none->setObjectName(QStringLiteral("NO ISSUES ITEM"));
        auto* layout = new QVBoxLayout(none);
        layout->addWidget(
            new QLabel(translateToQString("NO COMPATIBILITY ISSUES FOUND FOR THIS CLASSIC COLOR STRATEGY."), none));
        m_itemsLayout->addWidget(none);
    }
    m_itemsLayout->addWidget(new LineWidget(m_contentWidget, Qt::Horizontal));
    m_contentWidget->adjustSize();
    setWidget(m_contentWidget);
    if (parent)
        parent->setMaximumHeight(m_contentWidget->height() + 2);
}

ConversionCompatibilityWidget::~ConversionCompatibilityWidget() = default;

void ConversionCompatibilityWidget::addItem(ConversionCompatibilityItemWidget* item)
{
    m_hasItems = true;
    m_items.push_back(item);
    if (m_itemsLayout->count() > 0)
        m_itemsLayout->addWidget(new LineWidget(m_contentWidget, Qt::Horizontal));
    m_itemsLayout->addWidget(item);
}

void ConversionCompatibilityWidget::setAllItemsOpen(bool open)
{
    for (ConversionCompatibilityItemWidget* item : m_items) {
        item->triangle()->setOpen(open);
        item->onToggled(open, Qt::NoModifier);
    }
}
