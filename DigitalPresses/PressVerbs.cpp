// The verbs and searches the two digital-press explorers share.
#include "DigitalPresses/PressVerbs.h"

#include "DigitalPresses/DigitalPressColumns.h"
#include "DigitalPresses/SelectCalibrationDialog.h"

#include "AppServices/InkSetNames.h"
#include "AppServices/LogStreams.h"
#include "Controller/LibraryController.h"
#include "InkBooks/PrintInkBookDialog.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/InkBookModel.h"
#include "Models/PrintingPreferences.h"
#include "Models/SectionLists.h"
#include "Models/ProfileModel.h"
#include "Models/StrategyModel.h"
#include "Strategies/StrategiesExplorerController.h"
#include "View/ColorObjectSearchModel.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/InkSetFilterActionGroup.h"
#include "View/LibrarySectionLists.h"
#include "View/SelectAssociateColorObjectDialog.h"
#include "View/TranslatedTexts.h"
#include "View/DevicePreferencesWidget.h"

#include <QMessageBox>

namespace {

std::vector<QString> oneText(const std::string& text) { return {QString::fromUtf8(text.c_str())}; }

} // namespace

DigitalPressCalibrationModelPtr configurationOfColorObject(const boost::shared_ptr<ColorObjectModel>& object)
{
    if (!object)
        return {};
    if (object->isDigitalPressCalibration())
        return boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(object);
    if (object->isDigitalPress())
        if (const auto press = boost::dynamic_pointer_cast<DigitalPressModel>(object))
            return press->currentCalibration();
    return {};
}

std::vector<QString> pressTypeSearchTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    const auto configuration = configurationOfColorObject(object);
    const DigitalPressModelPtr press = configuration ? configuration->press() : nullptr;
    return press ? oneText(press->pressType()) : std::vector<QString>();
}

std::vector<QString> inkSetSearchTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    const auto configuration = configurationOfColorObject(object);
    return configuration ? oneText(inkSetName(configuration->inkSet(), 1)) : std::vector<QString>();
}

std::vector<QString> substrateSearchTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    const auto configuration = configurationOfColorObject(object);
    return configuration ? oneText(configuration->substrateDisplayName()) : std::vector<QString>();
}

std::vector<QString> profileSearchTexts(const boost::shared_ptr<ColorObjectModel>& object)
{
    const auto configuration = configurationOfColorObject(object);
    const ProfileModelPtr profile = configuration ? configuration->profile() : nullptr;
    return profile ? oneText(profile->name()) : std::vector<QString>();
}

bool inkSetFilterMatches(const boost::shared_ptr<ColorObjectModel>& object, int inkSet, bool standardize)
{
    const auto configuration = configurationOfColorObject(object);
    return configuration && inkSetMatchesEntry(configuration->inkSet(), inkSet, standardize);
}

bool configurationInkSetFilterMatches(const boost::shared_ptr<ColorObjectModel>& object, int inkSet, bool standardize)
{
    return object && object->isDigitalPressCalibration() && inkSetFilterMatches(object, inkSet, standardize);
}

void addPressSearchFilters(ColorObjectSearchModel* search, QObject* actionParent, bool withPressType,
                           bool configurationsOnly)
{
    if (!search)
        return;
    search->addFilterSection(boost::shared_ptr<FilterByItemSection>(new InkSetFilterActionGroup(
        actionParent, configurationsOnly ? &configurationInkSetFilterMatches : &inkSetFilterMatches)));
    // A press row of the one-press list never gives texts.
    const auto only = [configurationsOnly](std::vector<QString> (*texts)(const boost::shared_ptr<ColorObjectModel>&)) {
        return ColorObjectMatchAgainstTextItem::TextFunction(
            [configurationsOnly, texts](const boost::shared_ptr<ColorObjectModel>& object) {
                if (configurationsOnly && (!object || !object->isDigitalPressCalibration()))
                    return std::vector<QString>();
                return texts(object);
            });
    };
    if (withPressType)
        search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(only(&pressTypeSearchTexts), nullptr));
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(only(&inkSetSearchTexts), nullptr));
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(only(&substrateSearchTexts), nullptr));
    search->addMatchAgainstItem(createColorObjectMatchAgainstTextItem(only(&profileSearchTexts), nullptr));
}

std::vector<boost::shared_ptr<ColumnDelegate>> createDigitalPressColumnDelegates()
{
    return {createDigitalPressSubstrateColumnDelegate(), createDigitalPressInkSetColumnDelegate(),
            createDigitalPressInkTypeColumnDelegate(),   createDigitalPressScreeningColumnDelegate(),
            createDigitalPressProfileColumnDelegate(),   createDigitalPressStatusColumnDelegate()};
}

boost::shared_ptr<ColorObjectModel> selectColorObject(ColorObjectsSelectorDialog* dialog,
                                                      const boost::shared_ptr<ColorObjectWithChildrenModel>& press,
                                                      const boost::shared_ptr<ColorObjectsSelectorContext>& context)
{
    dialog->setColumns(createDigitalPressColumnDelegates(), nullptr);
    ColorObjectGroupGroupBuilder builder{std::string()};
    builder.addDigitalPressConfigurations(boost::dynamic_pointer_cast<DigitalPressModel>(press), ColorObjectFilter(),
                                          std::string());
    return runColorObjectSelector(dialog, builder.model(), context);
}

int chooseCurrentConfigurationOfPress(QWidget* parent, const boost::shared_ptr<DigitalPressModel>& press)
{
    if (!press)
        return CurrentConfigurationNotChosen;
    SelectAssociateColorObjectDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SELECT CURRENT CONFIGURATION DIALOG"));
    dialog.setCandidateGroup(press);
    const DigitalPressCalibrationModelPtr current = press->currentCalibration();
    dialog.setItemFilter([current](const boost::shared_ptr<ColorObjectModel>& object) {
        return current && object && current->isSameObject(*object);
    });
    dialog.setMessageText(translateToQString("SELECT THE CURRENT CONFIGURATION FOR DIGIAL PRESS '%1':")
                              .arg(QString::fromUtf8(press->name().c_str())));
    dialog.setColumns(createDigitalPressColumnDelegates());
    const auto chosen = boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(dialog.execForSelection());
    if (!chosen)
        return CurrentConfigurationNotChosen;
    if (!press->setCurrentCalibration(chosen)) {
        QMessageBox::warning(parent, translateToQString("MESSAGE"),
                             translateToQString("COULD NOT SET CURRENT CONFIGURATION"), QMessageBox::Ok);
        return CurrentConfigurationFailed;
    }
    press->notifyChanged();
    return CurrentConfigurationSet;
}

bool printInkBookOnConfiguration(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return false;
    InkBookModelPtr book;
    {
        ColorObjectsSelectorDialog selector(parent);
        selector.setMessageText(translateToQString("SELECT INKBOOK TO PRINT:"));
        book = selectColorObject<InkBookModel>(&selector, makeColorObjectsSelectorContext("PRINT INK BOOK ON PRESS"));
    }
    if (!book)
        return false;
    PrintInkBookDialog dialog(
        PrintInkBookRequest::fromConfiguration(configuration, {book}, book->occupiedEntries(), EntireInkBook), parent);
    dialog.exec();
    return true;
}

int editPrintSettingsOfConfiguration(QWidget* parent,
                                     const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return 0;
    // An unset record: the dialog starts from the configuration's own
    // settings and stores what the user accepts with the configuration.
    return showDevicePreferencesDialog(false, configuration, parent, makeDefaultPrintingPreferences(), true, true,
                                       false, 0);
}

bool openColorStrategyForConfiguration(QWidget* parent, LibraryController* library,
                                       const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return false;
    SelectStrategyForCalibrationDialog dialog(configuration, false, parent);
    const StrategyModelPtr strategy = selectStrategyForCalibration(dialog);
    if (!strategy || !library)
        return false;
    if (auto* strategies = dynamic_cast<StrategiesExplorerController*>(library->sectionExplorer(StrategiesSection)))
        strategies->editStrategy(strategy);
    return true;
}

void removeProfileOfConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    if (!configuration)
        return;
    try {
        configuration->setProfile(ProfileModelPtr());
    } catch (const std::exception& e) {
        logErrorStream() << "Could not remove the profile of " << configuration->name() << ": " << e.what() << '\n';
    }
}

bool makeCurrentConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    const DigitalPressModelPtr press = configuration ? configuration->press() : nullptr;
    // The lists show the flag of the current configuration: they must hear
    // of the change.
    if (!press || !press->setCurrentCalibration(configuration))
        return false;
    press->notifyChanged();
    return true;
}
