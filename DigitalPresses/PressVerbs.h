// What both digital-press explorers do with a configuration or a press and
// how they search: choosing a press's current configuration, printing an
// ink book on a configuration, editing its print settings, opening a colour
// strategy for it; the ink-set predicate and the text functions of the
// search filters; the configuration columns of the configuration chooser.
#pragma once

#include <boost/shared_ptr.hpp>

#include <QString>

#include <vector>

class ColorObjectModel;
class ColorObjectSearchModel;
struct ColorObjectsSelectorContext;
class ColorObjectsSelectorDialog;
class ColorObjectWithChildrenModel;
class ColumnDelegate;
class DigitalPressCalibrationModel;
class DigitalPressModel;
class LibraryController;
class QObject;
class QWidget;

// The configuration itself, or a press's current configuration; else null.
boost::shared_ptr<DigitalPressCalibrationModel>
configurationOfColorObject(const boost::shared_ptr<ColorObjectModel>& object);

// The search texts of an object's configuration: one text, or none.
std::vector<QString> pressTypeSearchTexts(const boost::shared_ptr<ColorObjectModel>& object);
std::vector<QString> inkSetSearchTexts(const boost::shared_ptr<ColorObjectModel>& object);
std::vector<QString> substrateSearchTexts(const boost::shared_ptr<ColorObjectModel>& object);
std::vector<QString> profileSearchTexts(const boost::shared_ptr<ColorObjectModel>& object);
// The object's configuration has the ink set, both standardised first when
// asked; false without a configuration.
bool inkSetFilterMatches(const boost::shared_ptr<ColorObjectModel>& object, int inkSet, bool standardize);
// The same for configurations only: a press row never matches.
bool configurationInkSetFilterMatches(const boost::shared_ptr<ColorObjectModel>& object, int inkSet, bool standardize);

// The ink-set filter (its actions owned by actionParent) and the text
// filters: with the press type first when withPressType.
void addPressSearchFilters(ColorObjectSearchModel* search, QObject* actionParent, bool withPressType,
                           bool configurationsOnly);

// Substrate, ink set, ink type, screening, profile and status.
std::vector<boost::shared_ptr<ColumnDelegate>> createDigitalPressColumnDelegates();

// One digital-press configuration chosen in the selector under the columns
// above: the press's configurations under its name, or with no press those
// of every press; null when the user chose none.
boost::shared_ptr<ColorObjectModel> selectColorObject(ColorObjectsSelectorDialog* dialog,
                                                      const boost::shared_ptr<ColorObjectWithChildrenModel>& press,
                                                      const boost::shared_ptr<ColorObjectsSelectorContext>& context);

// Results of chooseCurrentConfigurationOfPress.
enum CurrentConfigurationChoice {
    CurrentConfigurationNotChosen = 0,
    CurrentConfigurationSet = 1,
    CurrentConfigurationFailed = 2
};
// Lists the press's configurations (the current one cannot be chosen) and
// makes the chosen one current; a failure is reported under the parent.
int chooseCurrentConfigurationOfPress(QWidget* parent, const boost::shared_ptr<DigitalPressModel>& press);

// Takes the profile off the configuration; a refusal is logged.
void removeProfileOfConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

// Makes the configuration its press's current one and tells the press's
// listeners; false when nothing changed.
bool makeCurrentConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

// Asks for an ink book and runs the print dialog for it on the
// configuration; false when the user chose none.
bool printInkBookOnConfiguration(QWidget* parent, const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

// The device preferences of the configuration, stored with it on accept;
// the dialog's result.
int editPrintSettingsOfConfiguration(QWidget* parent,
                                     const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

// Asks for a colour strategy fitting the configuration and opens it in the
// library's strategies explorer; false when none was chosen.
bool openColorStrategyForConfiguration(QWidget* parent, LibraryController* library,
                                       const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
