// The convert-spot-colours section: the tab of the default conversion
// settings beside the tab of the strategy's exceptions, and the inks the
// window offers for dragging while the strategy is editable.
#include "Strategies/SEConvertSpotColorsSection.h"

#include "Strategies/ConversionSettingsWidget.h"
#include "Strategies/ExceptionsWidget.h"
#include "Strategies/StrategyEditorModel.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectFilters.h"
#include "Models/ContextContents.h"
#include "Models/InkModel.h"
#include "Models/SectionLists.h"
#include "Models/StrategyModel.h"
#include "Preferences/ColorSettingsPreferences.h"
#include "View/TranslatedTexts.h"
#include "View/WidgetFactories.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

SEConvertSpotColorsSection::SEConvertSpotColorsSection(StrategyEditorWidget* editor)
    : StrategyEditorSection(editor), m_model(new ConvertSpotColorsModel(model())), m_tabWidget(new QTabWidget(this)),
      m_conversionSettings(nullptr), m_exceptions(nullptr)
{
    m_model->deltaEFormula = ColorSettingsPreferences::instance()->differenceFunction();
    m_tabWidget->setObjectName(QStringLiteral("CONVERSION SETTINGS TAB WIDGET"));
    m_conversionSettings = new ConversionSettingsWidget(m_tabWidget, model(), m_model);
    m_exceptions = new ExceptionsWidget(m_tabWidget, model(), m_model);
    m_tabWidget->addTab(m_conversionSettings, translateToQString("CONVERSION SETTINGS"));
    m_tabWidget->addTab(m_exceptions, translateToQString("EXCEPTIONS"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_tabWidget);
    sigfwd::connect(m_tabWidget, &QTabWidget::currentChanged, this, [this](int index) { onCurrentTabChanged(index); });
}

SEConvertSpotColorsSection::~SEConvertSpotColorsSection() = default;

QPixmap SEConvertSpotColorsSection::sectionIcon() const
{
    return QPixmap(QStringLiteral(":/StrategySectionConvertSpotColors.png"));
}

std::string SEConvertSpotColorsSection::sectionTitle() const { return "CONVERT SPOT COLORS"; }

void SEConvertSpotColorsSection::refresh()
{
    if (m_firstActivation) {
        const auto strategy = model()->strategy();
        m_tabWidget->setCurrentIndex(strategy && strategy->numExceptions() > 0 ? 1 : 0);
        m_firstActivation = false;
    }
    onCurrentTabChanged(m_tabWidget->currentIndex());
    updateContextContents(model()->isReadOnly());
}

void SEConvertSpotColorsSection::onCurrentTabChanged(int index)
{
    if (index == 0)
        m_conversionSettings->reload();
    else if (index == 1)
        m_exceptions->activate();
}

void SEConvertSpotColorsSection::updateContextContents(bool readOnly)
{
    ContextContentsFactoryPtr factory;
    if (!readOnly)
        factory = makeContextContentsFactoryFromProviders(
            {makeColorObjectsProviderFromFunction([] { return makeInksSectionList(ColorObjectFilter()); })});
    if (const auto contextModel = model()->contextModel())
        contextModel->setContentsFactory(factory);
}
