#include "DigitalPresses/SelectCalibrationDialog.h"

#include "DigitalPresses/DigitalPressColumns.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ColorObjectFilters.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "View/StrategyLists.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectNameColumn.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ColumnDelegate.h"

#include <QModelIndex>
#include <QPixmap>

namespace {

const char* const warningIconPath = ":/WarningIcon.png";

DigitalPressCalibrationModelPtr asConfiguration(const ColorObjectModelPtr& object)
{
    return boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object);
}

const char* propertyLabel(ProfileProperty property)
{
    switch (property) {
    case ProfileProperty::Substrate: return "SUBSTRATE";
    case ProfileProperty::InkType: return "INK TYPE";
    case ProfileProperty::Screening: break;
    }
    return "SCREENING";
}

std::string storedValue(const DigitalPressCalibrationModel& configuration, ProfileProperty property)
{
    switch (property) {
    case ProfileProperty::Substrate: return configuration.substrate();
    case ProfileProperty::InkType: return configuration.inkType();
    case ProfileProperty::Screening: break;
    }
    return configuration.screening();
}

std::string storedValue(const ProfileModel& profile, ProfileProperty property)
{
    switch (property) {
    case ProfileProperty::Substrate: return profile.substrate();
    case ProfileProperty::InkType: return profile.inkType();
    case ProfileProperty::Screening: break;
    }
    return profile.screening();
}

QString displayValue(const DigitalPressCalibrationModel& configuration, ProfileProperty property)
{
    switch (property) {
    case ProfileProperty::Substrate: return qStringFromStdString(configuration.substrateDisplayName());
    case ProfileProperty::InkType: return qStringFromStdString(configuration.inkTypeDisplayName());
    case ProfileProperty::Screening: break;
    }
    return qStringFromStdString(configuration.screeningDisplayName());
}

QString displayValue(const ProfileModel& profile, ProfileProperty property)
{
    switch (property) {
    case ProfileProperty::Substrate: return qStringFromStdString(profile.substrateDisplayName());
    case ProfileProperty::InkType: return qStringFromStdString(profile.inkTypeDisplayName());
    case ProfileProperty::Screening: break;
    }
    return qStringFromStdString(profile.screeningDisplayName());
}

bool isDataRequest(const QModelIndex& index) { return index.isValid() && index.model(); }

void markProfileProperty(const ColumnDelegatePtr& column, const StrategyModelPtr& strategy, ProfileProperty property)
{
    column->setHeaderPixmap(emptyIconPixmap(), 10, false);
    column->setDataGetter([strategy, property](const QModelIndex& index, int role) {
        return profileMismatchColumnData(strategy, property, index, role);
    });
}

} // namespace

bool configurationMatchesStrategy(const StrategyModelPtr& strategy,
                                  const DigitalPressCalibrationModelPtr& configuration)
{
    return configurationFitsStrategyFilter(strategy)(configuration);
}

bool strategyMatchesConfiguration(const DigitalPressCalibrationModelPtr& configuration,
                                  const StrategyModelPtr& strategy)
{
    return strategyFitsConfigurationFilter(configuration)(strategy);
}

DigitalPressCalibrationModelPtr preferredConfigurationForStrategy(const StrategyModelPtr& strategy)
{
    if (!strategy)
        return DigitalPressCalibrationModelPtr();
    return findCalibrationForStrategy(strategy, notFilter(configurationFitsStrategyFilter(strategy)));
}

StrategyModelPtr preferredStrategyForConfiguration(const DigitalPressCalibrationModelPtr& configuration)
{
    return findStrategyForConfiguration(configuration, strategyFitsConfigurationFilter(configuration));
}

bool profilePropertyDiffers(const StrategyModelPtr& strategy, const DigitalPressCalibrationModelPtr& configuration,
                            ProfileProperty property)
{
    if (!strategy || !configuration)
        return false;
    const ProfileModelPtr profile = strategy->effectiveProfile();
    return profile && storedValue(*profile, property) != storedValue(*configuration, property);
}

QVariant profileMismatchColumnData(const StrategyModelPtr& strategy, ProfileProperty property, const QModelIndex& index,
                                   int role)
{
    if (!isDataRequest(index) || (role != Qt::DecorationRole && role != Qt::ToolTipRole))
        return QVariant();
    const DigitalPressCalibrationModelPtr configuration = asConfiguration(colorObjectFromIndex(index));
    const bool differs = profilePropertyDiffers(strategy, configuration, property);
    if (role == Qt::DecorationRole)
        return differs ? QPixmap(QString::fromLatin1(warningIconPath)) : emptyIconPixmap();
    if (!differs)
        return QVariant();
    return translateToQString("THE SELECTED COLOR STRATEGY PROFILE HAS A DIFFERENT %1: %2.")
        .arg(translateToQString(propertyLabel(property)), displayValue(*strategy->effectiveProfile(), property));
}

bool strategyProfileMismatchText(const StrategyModelPtr& strategy, const DigitalPressCalibrationModelPtr& configuration,
                                 QString* text)
{
    if (!strategy || !configuration)
        return false;
    const ProfileModelPtr profile = strategy->effectiveProfile();
    if (!profile)
        return false;
    bool differs = false;
    for (const ProfileProperty property :
         {ProfileProperty::Substrate, ProfileProperty::Screening, ProfileProperty::InkType}) {
        if (storedValue(*profile, property) == storedValue(*configuration, property))
            continue;
        differs = true;
        if (!text)
            continue;
        const QString label = translateToQString(propertyLabel(property));
        *text = joinWithNewline(
            *text,
            translateToQString("THE SELECTED CONFIGURATION HAS %1: %2, WHILE THE COLOR STRATEGY PROFILE HAS %3: %4.")
                .arg(label, displayValue(*configuration, property), label, displayValue(*profile, property)));
    }
    return differs;
}

QVariant strategyMismatchColumnData(const DigitalPressCalibrationModelPtr& configuration, const QModelIndex& index,
                                    int role)
{
    if (!isDataRequest(index) || (role != Qt::DecorationRole && role != Qt::ToolTipRole))
        return QVariant();
    const StrategyModelPtr strategy = boost::dynamic_pointer_cast<StrategyModel>(colorObjectFromIndex(index));
    QString lines;
    if (!strategyProfileMismatchText(strategy, configuration, &lines))
        return QVariant();
    if (role == Qt::DecorationRole)
        return QPixmap(QString::fromLatin1(warningIconPath));
    return lines;
}

SelectCalibrationDialog::SelectCalibrationDialog(const StrategyModelPtr& strategy, bool hideFilterOption, int mode,
                                                 QWidget* parent, Qt::WindowFlags flags)
    : SelectAssociateColorObjectDialog(parent, flags), m_strategy(strategy), m_mode(mode)
{
    setUp();
    if (strategy) {
        setNoteText(translateToQString("SELECTED COLOR STRATEGY: %1").arg(qStringFromStdString(strategy->name())));
        setFilterOption(configurationFitsStrategyFilter(strategy),
                        translateToQString("HIDE CONFIGURATIONS THAT DO NOT MATCH THE COLOR STRATEGY PROFILE"), true,
                        translateToQString("THERE ARE NO CONFIGURATIONS WHICH MATCH THE COLOR STRATEGY PROFILE."),
                        !hideFilterOption, QString());
        setPreferredAssociate(preferredConfigurationForStrategy(strategy));
    }
}

SelectCalibrationDialog::SelectCalibrationDialog(const Filter& filter, bool hideFilterOption, int mode, QWidget* parent,
                                                 Qt::WindowFlags flags, const QString& filterText,
                                                 const QString& noMatchText)
    : SelectAssociateColorObjectDialog(parent, flags), m_mode(mode)
{
    setUp();
    setFilterOption(filter, filterText, true, noMatchText, !filterText.isEmpty() && !hideFilterOption, QString());
}

SelectCalibrationDialog::~SelectCalibrationDialog() = default;

void SelectCalibrationDialog::setUp()
{
    setMessageText(translateToQString("SELECT A DIGITAL PRESS CONFIGURATION:"));
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        setGroupChoice(database->digitalPresses(), translateToQString("DIGITAL PRESS:"),
                       translateToQString("CONFIGURATIONS:"));
    if (m_mode == 1)
        setItemFilter(configurationWithoutProfileFilter());
    const ColumnDelegatePtr substrate = createDigitalPressSubstrateColumnDelegate();
    const ColumnDelegatePtr inkType = createDigitalPressInkTypeColumnDelegate();
    const ColumnDelegatePtr screening = createDigitalPressScreeningColumnDelegate();
    markProfileProperty(substrate, m_strategy, ProfileProperty::Substrate);
    markProfileProperty(inkType, m_strategy, ProfileProperty::InkType);
    markProfileProperty(screening, m_strategy, ProfileProperty::Screening);
    setColumns({substrate, createDigitalPressInkSetColumnDelegate(), inkType, screening,
                createDigitalPressProfileColumnDelegate(), createDigitalPressStatusColumnDelegate()});
    setSortColumn(2);
}

SelectStrategyForCalibrationDialog::SelectStrategyForCalibrationDialog(
    const DigitalPressCalibrationModelPtr& configuration, bool hideFilterOption, QWidget* parent, Qt::WindowFlags flags)
    : SelectAssociateColorObjectDialog(parent, flags), m_configuration(configuration)
{
    setMessageText(translateToQString("SELECT A COLOR STRATEGY:"));
    if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
        setCandidateGroup(database->strategies());
    if (configuration) {
        setNoteText(translateToQString("SELECTED CONFIGURATION: %1").arg(qStringFromStdString(configuration->name())));
        setFilterOption(strategyFitsConfigurationFilter(configuration),
                        translateToQString("HIDE COLOR STRATEGIES THAT DO NOT MATCH THE CONFIGURATION PROFILE"), true,
                        translateToQString("THERE ARE NO COLOR STRATEGIES THAT MATCH THE CONFIGURATION PROFILE."),
                        !hideFilterOption, QString());
        setPreferredAssociate(preferredStrategyForConfiguration(configuration));
    }
    const auto name = createColorObjectNameColumnDelegate();
    name->setTitle(translateToQString("COLOR STRATEGY NAME"));
    const auto profileName = createColorObjectNameColumnDelegate();
    profileName->setTitle(translateToQString("PROFILE NAME"));
    profileName->setDataGetter([configuration](const QModelIndex& index, int role) {
        return strategyMismatchColumnData(configuration, index, role);
    });
    setColumns({name, createStrategyInkSubSetColumnDelegate(), profileName, createKeywordsColumnDelegate()});
    setSortColumn(2);
}

SelectStrategyForCalibrationDialog::~SelectStrategyForCalibrationDialog() = default;

DigitalPressCalibrationModelPtr selectCalibration(SelectCalibrationDialog& dialog)
{
    return asConfiguration(dialog.execForSelection());
}

StrategyModelPtr selectStrategyForCalibration(SelectStrategyForCalibrationDialog& dialog)
{
    return boost::dynamic_pointer_cast<StrategyModel>(dialog.execForSelection());
}
