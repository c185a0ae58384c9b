// The wizard page on which one page of a printed chart is measured: the
// chart page's view, the instruction and status line, pause and play, the
// simulated instrument's start, and saving and loading the page's
// measurements as CGATS text files.
#pragma once

#include "Widgets/WizardHistory.h"

#include <boost/shared_ptr.hpp>

#include <string>

class MCWPImp;
class MeasureChartWizardPagesParams;
class PopupMenu;
class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class SpectroActionsWidget;
class TCgats;

namespace Measure {
class View;
}

class MeasurePageWizardPage : public WizardWithHistoryPage
{
public:
    MeasurePageWizardPage(int pageNumber, MCWPImp* impl);
    ~MeasurePageWizardPage() override;

    void initializePage() override;
    bool validatePage() override;
    int nextId() const override;
    bool autoAdvanceOnResume() override;

    // Binds the controller to this page and starts it (or offers to measure
    // a measured page again).
    void startMeasuring();
    // Turns a controller report into the status line and button states.
    void showMessage(int message, const std::string& text);
    // A page measured from a sheet that reads as bare paper is not taken.
    void refuseBlankSheet();
    // A sheet that reads as bare paper where nothing tells whether the
    // chart's inks would show: the page says so and waits, and Next takes
    // the readings.
    void warnOfUnforeseenSheet();
    // Back from a refused blank sheet: the pages before show the chart's
    // own colours again, not the paper it was read as.
    void onCleanedUp() override;
    void checkMeterType();
    boost::shared_ptr<MeasureChartWizardPagesParams> params() const;

    void onPauseClicked();
    void onPlayClicked();
    // The simulated instrument's start, offered while it waits for the page.
    void onSimulateClicked();
    void onContextMenu(const QPoint& position);
    void onLoadMeasurements();
    void onSaveMeasurements();
    bool confirmConditionChange();
    void savePageMeasurements(const QString& path, bool showErrors);
    void loadMeasurementsFile(const QString& path);
    void applyPageMeasurements(const boost::shared_ptr<TCgats>& cgats);
    // The controller's view of the buttons: play follows next.
    void setPlayPauseEnabled(bool play, bool pause);
    // The enabled states of the context menu's two actions as they would be
    // offered now.
    void updateContextActions();

    int pageNumber() const { return m_pageNumber; }
    bool measured() const { return m_measured; }
    bool remeasureClears() const { return m_remeasureClears; }
    // Readings that read as paper wait for the user's Next to be taken.
    bool offersUnforeseenSheet() const { return m_unforeseenSheet; }
    bool resumeHere() const { return m_resumeHere; }
    int lastMessage() const { return m_lastMessage; }
    Measure::View* view() const { return m_view; }
    SpectroActionsWidget* spectroActions() const { return m_spectroActions; }
    // Null unless the simulated instrument is used.
    QPushButton* simulateButton() const { return m_simulateButton; }
    QLabel* label() const { return m_label; }
    QAction* saveAction() const { return m_saveAction; }
    QAction* loadAction() const { return m_loadAction; }
    // The file name an automatic save gives this page (without folder).
    QString autoSaveFileName() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Drops the readings of a sheet that is to be measured afresh.
    void clearReadingsToMeasureAgain();
    QString nextName() const;
    void setBackEnabled(bool on);
    void setNextEnabled(bool on);
    void measuringEnds();

    int m_pageNumber;
    MCWPImp* m_impl;
    Measure::View* m_view = nullptr;
    QLabel* m_label = nullptr;
    QHBoxLayout* m_buttonRow = nullptr;
    QToolButton* m_pauseButton = nullptr;
    QToolButton* m_playButton = nullptr;
    QPushButton* m_simulateButton = nullptr;
    SpectroActionsWidget* m_spectroActions = nullptr;
    int m_lastMessage = 0;
    bool m_measured = false;
    bool m_remeasureClears = false;
    bool m_unforeseenSheet = false;
    bool m_autoScaleArmed = false;
    int m_preferredWidth = -1;
    int m_preferredHeight = -1;
    PopupMenu* m_contextMenu = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_loadAction = nullptr;
    bool m_resumeHere = false;
    bool m_measuringSignalled = false;
};
