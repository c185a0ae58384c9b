// What the refine-spot-colours pages need from the run they belong to,
// declared on the pages' side so that a page knows nothing of the wizard
// that holds it: the dialog the pages sit in, the run's data and printing
// preferences, its measure pages, and the few requests a page makes of the
// wizard's buttons and of the result page. The wizard is one such run; a
// page's test hands it a small one of its own.
#pragma once

#include "IncompleteWork/RefineSpotColorsPage.h"

#include <boost/shared_ptr.hpp>

class MeasureChartWizardPages;
class PrintingPreferences;
class QAbstractButton;
class QString;
class RSCRefineSpotColorsModel;
class WizardWithHistory;

class RSCRun
{
public:
    // The page ids are the task records' own (RefineSpotColorsRecord::Page).
    using PageIds = RefineSpotColorsPage;
    using enum RefineSpotColorsPage;
    // clang-format off
    // The stages a task record keeps as its "PageId".
    enum QuitLaterStage {
        NoQuitLaterStage = -1,
        MeasurePagesStage = 3,
        IterationResultStage = 4
    };
    // clang-format on

    // The dialog the pages sit in: their parent, its buttons and history.
    virtual WizardWithHistory* dialog() = 0;
    virtual boost::shared_ptr<RSCRefineSpotColorsModel> wizardData() const = 0;
    // The run's own copy of the configuration's printing preferences.
    virtual boost::shared_ptr<PrintingPreferences> printingPreferences() const = 0;
    virtual void setPrintingPreferences(const boost::shared_ptr<PrintingPreferences>& preferences) = 0;
    virtual boost::shared_ptr<MeasureChartWizardPages> measurePages() const = 0;

    // The quit-later button, and the stage a task record saved from it
    // keeps; an empty text reads "QUIT NOW AND CONTINUE LATER".
    virtual void showQuitLaterButton(bool show, int stage, const QString& text) = 0;
    virtual QAbstractButton* quitLaterButton() const = 0;
    virtual int quitLaterStage() const = 0;
    // Asks, then saves the run as a task and closes.
    virtual void onQuitLaterClicked() = 0;
    // The third custom button; an empty text reads "FINISH".
    virtual void showFinishButton(bool show, const QString& text) = 0;
    virtual QAbstractButton* finishButton() const = 0;

    // The iteration result page is initialised afresh when next entered;
    // clears the task flag.
    virtual void resetResultPage() = 0;
    // Set when the user goes back from the print-target page of a later
    // iteration, cleared when the measuring ends; while set, the iteration
    // result page keeps its Back button disabled.
    virtual void setTaskFlag(bool set) = 0;
    virtual bool isTaskFlagSet() const = 0;

protected:
    ~RSCRun() = default;
};
