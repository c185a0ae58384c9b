// The flows a user starts from the library of the main window, for a child
// process of an end-to-end test driven by the wizard driver: the object
// selected, the verb started, and the answers the flow's wizard pages and
// dialogs are given.
#pragma once

#include "tests/e2e/WizardDriver.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class ExplorerController;
class LibraryController;
class WindowController;
class QWidget;

namespace e2e {

// What the user does in the main window to start a flow; the flow's
// wizard pages and dialogs are the scenario's.
struct LibraryFlow
{
    Scenario scenario;
    int section = -1;
    QString object;                               // the object selected, by its name in the list
    std::function<void(WindowController*)> start; // what the user then does
    std::function<bool()> running;                // true while the flow's own steps go on
};

LibraryController* libraryOfFirstWindow(WindowController** window = nullptr);
// The row of the object in the section's list, one level into groups.
QModelIndex rowOf(ExplorerController* explorer, const QString& name);
// Selects the object as a click does: the list has the focus, the window
// is active, the row alone is selected.
bool selectObject(LibraryController* library, WindowController* window, int section, const QString& name);
// Starts the window's verb, as its menu-bar entry does, once the event
// loop runs again (the wizard it opens runs its own loop).
void triggerLater(WindowController* window, int id);
// Registers, before the program's application object runs, the flow's
// start once the main window is up; "E2E-DONE flow" is reported once
// nothing modal has been open for a while, and the windows are closed.
void installLibraryFlow(const LibraryFlow& flow);

// A flow calls readScreen where the main window shows a screen of its own (a
// context of the window, not a wizard page or a dialog); the screen walk
// sets the reader that checks it. Without a reader nothing happens.
void setScreenReader(std::function<void(QWidget*, const QString&)> reader);
void readScreen(QWidget* window, const QString& name);

// Prints with the page's print button once it is there, then goes on once
// the chart has gone to the press.
PageHandler printThenNext(const QString& button);

// Refine spot colours started from the main window on the demo's gloss
// configuration, with the inks given added from the designer colours.
LibraryFlow refineSpotColoursOnDemoGloss(const std::string& name, const QStringList& inks);

// A new profile of the demo's matte press configuration, measured to its
// end with the calibration wizard.
LibraryFlow pressCalibrationFlow();
// The spot colours of the demo's gloss configuration refined by measuring
// test chart iterations, one in the press's gamut and one outside it.
LibraryFlow refineSpotColoursFlow();
// The same, but the first print finds the press's hot folder gone: the user
// goes on to measure all the same, then back to print once it is there.
LibraryFlow refineSpotColoursUnprintedFlow();
// The same, killed on the measure page of its first test chart.
LibraryFlow refineSpotColoursKilledFlow();
// The same, quit with "Quit now and continue later" on the measure page
// that refused the sheet the press never printed.
LibraryFlow refineSpotColoursQuitOnABlankSheetFlow();
// That quit refinement resumed: the measure page refuses the sheet again,
// Back to print with the press there, then the cycle to its end.
LibraryFlow refineSpotColoursResumedAfterABlankSheetFlow();
// The same, quit with "Quit now and continue later" on the measure page of
// its first test chart once the press printed it; that task resumed and
// quit again there; and resumed once more and measured to the cycle's end.
// Their measure pages report the layout they measure.
LibraryFlow refineSpotColoursQuitAfterPrintFlow();
LibraryFlow refineSpotColoursResumedAndQuitAgainFlow();
LibraryFlow refineSpotColoursResumedAfterPrintFlow();
// A new profile of the demo's gloss configuration: its first chart printed
// and measured, then the wizard left on the check page; a print refused
// before the print, or a page refused as blank paper, is reported and the
// wizard left there.
LibraryFlow pressCalibrationOnDemoGlossFlow();
// The overprint charts section's list, read and reported.
LibraryFlow overprintChartsListFlow();
// "Demo Overprint IO" duplicated from the library with the Duplicate verb.
LibraryFlow duplicateOverprintIoFlow();
// Check Gamut on the demo's strategy "Gloss Spots", its figures reported.
LibraryFlow glossSpotsGamutCheckFlow();
// The demo's overprint chart of the table instrument, measured with the
// layouts' measure wizard from the overprint-chart section and saved as
// "<chart>.txt" in the folder "measured" of the run's home.
LibraryFlow layoutsMeasureFlow(const QString& chart = QStringLiteral("Demo Press Chart"));
// A spot colour of the demo's gloss configuration refined by hand: each
// cycle the user prints a swatch of its values and a few variations on the
// press, measures them and types corrected values.
LibraryFlow refineSpotColoursManuallyFlow();
// Two manual cycles of one spot colour; in the second, every cell of the
// manual table typed into by click and by arrow keys, left by Tab and by
// Return, and one cell emptied; then the method page's Finish.
LibraryFlow refineSpotColoursByKeyboardFlow();
// "Dusty Rose" refined by hand in its first cycle (its magenta typed as
// 30.5), then automatically by test charts in the second, to the finish.
LibraryFlow refineSpotColoursManuallyThenAutomaticallyFlow();
// The same, quit on the automatic cycle's first page; that task resumed
// and refined to the finish.
LibraryFlow refineSpotColoursManuallyThenQuitFlow();
LibraryFlow refineSpotColoursResumedAfterAManualCycleFlow();
// A spot colour of the demo's gloss configuration refined by measuring a
// sample the press printed of its values, with the simulated instrument of
// the sample dialog, for three cycles.
LibraryFlow refineSpotColoursBySampleFlow();

// The demo's extended-gamut profile opened from its viewer; its CMYK
// section's chart printed through the hot folder of the demo's CMYK
// proofer, measured with the section measuring wizard, saved to a file on
// the summary; the profile saved when the program ends. With then, the
// user goes on on the processed sections page: then is called with the main
// window and the page on each step while nothing modal is open, until it
// answers true.
using SectionsPageSteps = std::function<bool(QWidget* main, QWidget* page)>;
LibraryFlow sectionMeasuringFlow(const SectionsPageSteps& then = {});
// Another section of the same profile measured the same way: its row in
// the sections list, its name and the proofer whose hot folder prints its
// chart. The flow ends on the sections page once the data set is there
// (a section other than CMYK waits for the CMYK one to be processed); the
// summary saves "<NAME> MEASURED.txt".
struct SectionToMeasure
{
    int row = 0;
    QString name = QStringLiteral("CMYK");
    QString printer = QStringLiteral("Sim Proofer 24");
};
LibraryFlow sectionMeasuringFlow(const SectionToMeasure& section);

// A spot colour of the demo's gloss configuration refined visually: its
// variations chart set up on three inks, previewed and printed on the press.
LibraryFlow refineSpotColoursVisuallyFlow();
// The same, its variations chart never reaching the press.
LibraryFlow refineSpotColoursVisuallyUnprintedFlow();

// Check and recalibrate of the demo proofer from the proofers section, with
// the manual wizard, through its cycles to the summary.
LibraryFlow checkAndRecalibrateFlow(const QString& proofer = QStringLiteral("Sim Proofer 24"));

} // namespace e2e
