#include "InkBooks/PIDPressTab.h"

#include "InkBooks/PrintInkBookDialog.h"
#include "InkBooks/CalibrationChooser.h"

#include "AppServices/SignalForwarding.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ColorObjectFilters.h"
#include "Models/StrategyModel.h"
#include "Preferences/GeneralPreferences.h"
#include "View/SelectAssociateColorObjectDialog.h"
#include "View/ColorObjectItem.h"
#include "View/TranslatedTexts.h"
#include "View/DevicePreferencesWidget.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"
#include "WizardParts/StrategyWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <boost/make_shared.hpp>

namespace {

bool sameProfile(const StrategyModelPtr& strategy, const DigitalPressCalibrationModelPtr& configuration)
{
    const ProfileModelPtr effective = strategy->effectiveProfile();
    const ProfileModelPtr assigned = configuration->profile();
    return effective && assigned && effective->profileName() == assigned->profileName();
}

QLabel* caption(const char* key, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("    ") + translateToQString(key), parent);
    resetFontSize(label);
    return label;
}

CalibrationChooserFactory& calibrationChooserFactory()
{
    static CalibrationChooserFactory factory;
    return factory;
}

} // namespace

void registerCalibrationChooserFactory(const CalibrationChooserFactory& factory)
{
    calibrationChooserFactory() = factory;
}

std::unique_ptr<SelectAssociateColorObjectDialog>
createCalibrationChooser(const StrategyModelPtr& strategy, bool hideFilterOption, int mode, QWidget* parent)
{
    const CalibrationChooserFactory& factory = calibrationChooserFactory();
    return factory ? factory(strategy, hideFilterOption, mode, parent) : nullptr;
}

PIDPressTab::PIDPressTab(const PrintInkBookRequest& request, const boost::shared_ptr<PrintInkBookData>& data,
                         QWidget* parent)
    : QWidget(parent), m_data(data)
{
    m_data->setConfiguration(request.configuration);
    auto* pressCaption = new QLabel(translateToQString("PRESS CONFIGURATION:"), this);
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("SELECTLINK"));
    resetFontSize(m_link);
    m_link->setTextFormat(Qt::RichText);
    m_link->setText(QStringLiteral("<a href=") + QStringLiteral("selectLink") + QStringLiteral(">")
                    + translateToQString("SELECT") + QStringLiteral("</a>"));
    resetPrintSettings();

    bool restored = false;
    GeneralPreferences* preferences = GeneralPreferences::instance();
    if (request.configuration) {
        m_data->setConfiguration(request.configuration);
    } else if (preferences && !preferences->pitPressId().empty()) {
        if (const DigitalPressCalibrationModelPtr last =
                findPressCalibration(preferences->pitPressId(), preferences->pitCmsId())) {
            m_data->setConfiguration(last);
            restored = true;
        }
    } else {
        m_data->setPress(request.press);
    }

    m_strategies = new StrategyComboBox(this);
    m_strategies->setObjectName(QStringLiteral("PRINT INK BOOK - STRATEGY COMBOBOX"));
    m_strategies->setStrategies({});
    m_strategies->setMinimumWidth(200);
    m_strategies->setEnabled(false);
    m_pressIcon = new QLabel(this);
    m_pressIcon->hide();
    auto valueLabel = [this](const char* name) {
        auto* label = new ElidingLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        // Names come from users and the front end: never markup.
        label->setTextFormat(Qt::PlainText);
        resetFontSize(label);
        return label;
    };
    m_pressName = valueLabel("CONFIGURATION SELECTOR - PRESS TEXT");
    m_substrate = valueLabel("CONFIGURATION SELECTOR - SUBSTRATE TEXT");
    m_inkSet = valueLabel("CONFIGURATION SELECTOR - INKSET TEXT");
    m_profile = valueLabel("CONFIGURATION SELECTOR - PROFILE TEXT");
    m_printSettings = new QPushButton(translateToQString("PRINT SETTINGS..."), this);
    m_printSettings->setObjectName(QStringLiteral("PRINT SETTINGS BUTTON"));
    m_printSettings->setAttribute(Qt::WA_LayoutUsesWidgetRect);

    auto* grid = new QGridLayout(this);
    grid->setColumnStretch(1, 1);
    auto* linkRow = new QHBoxLayout;
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->addWidget(m_link);
    linkRow->addWidget(m_printSettings);
    grid->addWidget(pressCaption, 0, 0);
    grid->addLayout(linkRow, 0, 1);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 1, 0, 1, 2);
    auto* pressRow = new QHBoxLayout;
    pressRow->setContentsMargins(0, 0, 0, 0);
    pressRow->setSpacing(4);
    pressRow->addWidget(m_pressIcon);
    pressRow->addWidget(m_pressName);
    pressRow->addStretch();
    const char* captions[] = {"DIGITAL PRESS:", "SUBSTRATE:", "INK SET:", "PROFILE:"};
    for (int row = 0; row < 4; ++row) {
        grid->addWidget(caption(captions[row], this), row + 2, 0);
        grid->setRowMinimumHeight(row + 2, 16);
    }
    grid->addLayout(pressRow, 2, 1);
    grid->addWidget(m_substrate, 3, 1);
    grid->addWidget(m_inkSet, 4, 1);
    grid->addWidget(m_profile, 5, 1);
    grid->addWidget(new LineWidget(this, Qt::Horizontal), 6, 0, 1, 2);
    grid->addWidget(new QLabel(translateToQString("COLOR STRATEGY:"), this), 8, 0);
    grid->addWidget(m_strategies, 8, 1);
    grid->setRowStretch(9, 1);

    makeLinksKeyboardAccessible(m_link);
    sigfwd::connect(m_link, &QLabel::linkActivated, this, [this](const QString&) { onSelectLink(); });
    sigfwd::connect(m_printSettings, &QPushButton::clicked, this, [this] { onPrintSettings(); });
    m_strategyConnection = m_strategies->strategyChanged.connect(
        [this](const StrategyModelPtr& strategy) { onStrategyChanged(strategy); });

    resetPrintSettings();
    setConfiguration(m_data->configuration());

    if (restored && preferences && !preferences->pitStrategyName().empty()) {
        const DigitalPressCalibrationModelPtr configuration = m_data->configuration();
        const StrategyModelPtr last = findStrategyByName(preferences->pitStrategyName());
        if (last && configuration && sameProfile(last, configuration) && m_strategies->setCurrentStrategy(last))
            m_data->setStrategy(last);
    }
}

PIDPressTab::~PIDPressTab() = default;

bool PIDPressTab::isComplete() const { return m_data->configuration() && m_strategies->currentStrategy(); }

void PIDPressTab::resetPrintSettings()
{
    if (const DigitalPressCalibrationModelPtr configuration = m_data->configuration())
        m_data->setPrintingPreferences(boost::make_shared<PrintingPreferences>(configuration->printingPreferences()));
}

void PIDPressTab::setConfiguration(const DigitalPressCalibrationModelPtr& configuration)
{
    if (configuration != m_data->configuration()) {
        m_data->setConfiguration(configuration);
        resetPrintSettings();
    }
    updateLabels();
    updateStrategies();
    m_printSettings->setEnabled(static_cast<bool>(configuration));
}

void PIDPressTab::updateLabels()
{
    const DigitalPressCalibrationModelPtr configuration = m_data->configuration();
    const DigitalPressModelPtr press = configuration ? configuration->press() : DigitalPressModelPtr();
    if (!configuration) {
        m_pressIcon->hide();
        for (QLabel* label : {static_cast<QLabel*>(m_pressName), static_cast<QLabel*>(m_substrate),
                              static_cast<QLabel*>(m_inkSet), static_cast<QLabel*>(m_profile)})
            label->clear();
        return;
    }
    if (press) {
        m_pressIcon->setPixmap(ColorObjectItem(press).smallIconPixmap());
        m_pressIcon->show();
    } else {
        m_pressIcon->hide();
    }
    m_pressName->setText(press ? QString::fromStdString(press->name()) : QString());
    m_substrate->setText(QString::fromStdString(configuration->substrateDisplayName()));
    m_inkSet->setText(QString::fromStdString(configuration->inkSetName()));
    m_profile->setText(QString::fromStdString(configuration->profileDisplayName()));
}

void PIDPressTab::updateStrategies()
{
    const StrategyModelPtr noted = m_strategies->currentStrategy();
    std::vector<StrategyModelPtr> matching;
    const DigitalPressCalibrationModelPtr configuration = m_data->configuration();
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (configuration && database && database->strategies()) {
        const ColorObjectFilter fits = strategyFitsConfigurationFilter(configuration);
        const auto& strategies = database->strategies();
        for (int i = 0, n = strategies->numStrategies(); i < n; ++i) {
            const StrategyModelPtr strategy = strategies->strategy(i);
            // A strategy the library cannot read fully is simply not offered.
            try {
                if (fits(strategy))
                    matching.push_back(strategy);
            } catch (const std::exception&) {
            }
        }
    }
    {
        // The list is rebuilt as a whole: the data learns the result once, below.
        m_filling = true;
        m_strategies->setStrategies(matching);
        m_strategies->setEnabled(!matching.empty());
        if (noted)
            m_strategies->setCurrentStrategy(noted);
        m_filling = false;
    }
    m_data->setStrategy(m_strategies->currentStrategy());
    changed();
}

void PIDPressTab::onStrategyChanged(const StrategyModelPtr& strategy)
{
    if (m_filling)
        return;
    m_data->setStrategy(strategy);
    changed();
}

void PIDPressTab::onPrintSettings()
{
    if (const DigitalPressCalibrationModelPtr configuration = m_data->configuration())
        showDevicePreferencesDialog(true, configuration, this, m_data->printingPreferences(), true, true, false, 0);
}

void PIDPressTab::onSelectLink()
{
    const std::unique_ptr<SelectAssociateColorObjectDialog> chooser =
        createCalibrationChooser(m_strategies->currentStrategy(), false, 1, this);
    if (!chooser)
        return;
    SelectAssociateColorObjectDialog& dialog = *chooser;
    dialog.setMessageText(translateToQString("SELECT A DIGITAL PRESS CONFIGURATION TO PRINT TO:"));
    const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel();
    if (const DigitalPressCalibrationModelPtr configuration = m_data->configuration()) {
        dialog.setPreferredAssociate(configuration);
    } else if (const DigitalPressModelPtr press = m_data->press()) {
        dialog.setCurrentAssociate(press);
    } else if (database && database->digitalPresses() && database->digitalPresses()->numChildren() > 0) {
        const DigitalPressModelPtr first = database->digitalPresses()->press(0);
        dialog.setCurrentAssociate(first);
        dialog.setPreferredAssociate(first->currentCalibration());
    }
    if (const auto chosen = boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(dialog.execForSelection()))
        setConfiguration(chosen);
}
