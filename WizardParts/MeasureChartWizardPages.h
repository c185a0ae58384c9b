// Measuring a printed chart page by page inside a wizard: the chart and the
// plan of page ids the wizard reserves (shared by the wizard, its models and
// the pages), the object a wizard owns, and its implementation, which makes
// the measurement controller, one measure page and its side-panel steps per
// chart page, and follows the wizard's current page.
#pragma once

#include "WizardParts/BlankSheetCheck.h"

#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class MeasurePageWizardPage;
class Progress;
class ProgressDialog;
class QWidget;
class QWizard;
class ScopedConnection;
class TCgats;
class WizardStep;
class WizardStepGroup;

namespace Measure {
class Controller;
class Model;
} // namespace Measure

class MeasureChartWizardPagesParams
{
public:
    MeasureChartWizardPagesParams(int firstPageId, int pageIdRange, int nextPageId,
                                  boost::shared_ptr<WizardStepGroup> stepGroup, int stepIndex, int maxSeparateSteps,
                                  bool compactView);
    MeasureChartWizardPagesParams(std::string chartPath, boost::shared_ptr<Measure::Model> model, int firstPageId,
                                  int pageIdRange, int nextPageId, boost::shared_ptr<WizardStepGroup> stepGroup,
                                  int stepIndex, int maxSeparateSteps, bool compactView);
    ~MeasureChartWizardPagesParams();

    // Loads the chart behind a busy dialog that shows after a second; a
    // chart that cannot be read leaves path and model empty. Exceptions of
    // the chart reader reach the caller. False when the application's exit
    // was asked during the load: path and model stay empty, and the caller
    // does not go on to its next step.
    bool loadChart(const std::string& path, QWidget* parent, std::string second);
    // The same with the chart read by load, its dialog shown after delayMs.
    bool loadChartWith(const std::string& path, QWidget* parent,
                       const std::function<boost::shared_ptr<Measure::Model>()>& load, int delayMs);

    const std::string& chartPath() const { return m_chartPath; }
    boost::shared_ptr<Measure::Model> model() const { return m_model; }
    int firstPageId() const { return m_firstPageId; }
    int pageIdRange() const { return m_pageIdRange; }
    int nextPageId() const { return m_nextPageId; }
    boost::shared_ptr<WizardStepGroup> stepGroup() const { return m_stepGroup; }
    int stepIndex() const { return m_stepIndex; }
    int maxSeparateSteps() const { return m_maxSeparateSteps; }
    const std::string& timeStamp() const { return m_timeStamp; }
    bool compactView() const { return m_compactView; }
    int initialStepCount() const { return m_initialStepCount; }
    void setInitialStepCount(int count) { m_initialStepCount = count; }
    // Whether the pages refuse a sheet that reads as blank paper: set by a
    // wizard that prints its chart before measuring it and computes from the
    // readings; a wizard that measures a chart printed elsewhere takes what
    // the instrument reads.
    bool refusesBlankSheets() const { return m_refusesBlankSheets; }
    void setRefusesBlankSheets(bool refuses) { m_refusesBlankSheets = refuses; }
    // What the chart's own profile or strategy says its patches print as,
    // for inks no ink book knows; empty (the default) where nothing does.
    const blanksheet::PatchPrediction& patchPrediction() const { return m_patchPrediction; }
    void setPatchPrediction(blanksheet::PatchPrediction prediction) { m_patchPrediction = std::move(prediction); }
    int numPages() const;
    int numSamples() const;

private:
    std::string m_chartPath;
    boost::shared_ptr<Measure::Model> m_model;
    int m_firstPageId;
    int m_pageIdRange;
    int m_nextPageId;
    boost::shared_ptr<WizardStepGroup> m_stepGroup;
    int m_stepIndex;
    int m_maxSeparateSteps;
    std::string m_timeStamp;
    bool m_compactView;
    bool m_refusesBlankSheets = false;
    blanksheet::PatchPrediction m_patchPrediction;
    int m_initialStepCount = 0;
};

class MCWPImp;

class MeasureChartWizardPages
{
public:
    using TitleFunction = boost::function<QString(int page, int pages)>;
    using InstructionFunction = boost::function<QString(int page, int pages, QString nextName)>;
    using BaseNameFunction = boost::function<QString()>;
    using LastPageFunction = boost::function<void()>;
    using PageMeasuredFunction = boost::function<void(int pageIndex, boost::shared_ptr<Measure::Model>)>;

    MeasureChartWizardPages(QWizard* wizard, boost::shared_ptr<MeasureChartWizardPagesParams> params);
    ~MeasureChartWizardPages();
    MeasureChartWizardPages(const MeasureChartWizardPages&) = delete;
    MeasureChartWizardPages& operator=(const MeasureChartWizardPages&) = delete;

    // True when the instrument starts measuring patches on a page, false
    // when that measuring ends.
    boost::signals2::signal<void(bool)> measuringChanged;

    // (Re)builds controller, pages and steps for the chart in the params.
    void setup(Progress* progress);
    // The same under a modal "ADDING CHART PAGES..." progress dialog over
    // parent, which shows once making the pages takes over a second.
    void setupShowingProgress(QWidget* parent);
    void setPageCallback(const TitleFunction& f);
    void setInstructionCallback(const InstructionFunction& f);
    void setBaseNameCallback(const BaseNameFunction& f);
    void setLastPageCallback(const LastPageFunction& f);
    void setPageMeasuredCallback(const PageMeasuredFunction& f);
    void setAutoSaveMeasurements(bool on);
    void setSavedMeasurements(const std::vector<boost::shared_ptr<TCgats>>& measurements);
    void setSavedMeasurementsText(const std::string& meterName);
    void setResumePageId(int page);
    void setDummyMeasurements(const boost::shared_ptr<TCgats>& measurements);

    MCWPImp* imp() const { return m_imp; }

private:
    MCWPImp* m_imp;
};

class MCWPImp
{
public:
    MCWPImp(QWizard* wizard, boost::shared_ptr<MeasureChartWizardPagesParams> params, MeasureChartWizardPages* owner);
    ~MCWPImp();

    boost::shared_ptr<MeasureChartWizardPagesParams> params() const { return m_params; }
    boost::shared_ptr<Measure::Controller> controller() const { return m_controller; }
    QWizard* wizard() const { return m_wizard; }
    MeasureChartWizardPages* owner() const { return m_owner; }
    int numSteps() const { return m_numSteps; }
    int numPages() const { return m_numPages; }
    int currentPageNumber() const { return m_currentPageNumber; }
    MeasurePageWizardPage* currentPage() const { return m_currentPage; }
    bool restartPending() const { return m_restartPending; }
    void clearRestartPending() { m_restartPending = false; }

    void setup(Progress* progress);
    // The side-panel step that stands for the page (the shared one when the
    // pages are grouped).
    boost::shared_ptr<WizardStep> stepForPage(int pageNumber) const;
    QString pageTitle(int page) const;
    QString pageInstruction(int page, const QString& nextName) const;
    QString baseName() const;
    const std::vector<boost::shared_ptr<TCgats>>& savedMeasurements() const { return m_savedMeasurements; }
    const std::string& savedMeterName() const { return m_savedMeterName; }
    int resumePage() const { return m_resumePage; }
    bool autoSave() const { return m_autoSave; }
    void lastPageCallback() const;
    void pageMeasured(int pageIndex, const boost::shared_ptr<Measure::Model>& model) const;

    void onCurrentIdChanged(int id);
    void onButtonsChanged(bool next, bool pause, bool back);
    void onMessage(int message, const std::string& text);

private:
    friend class MeasureChartWizardPages;
    void setCurrentPage(MeasurePageWizardPage* page);
    bool grouped() const;

    QWizard* m_wizard;
    boost::shared_ptr<MeasureChartWizardPagesParams> m_params;
    int m_numSteps;
    int m_numPages = 0;
    boost::shared_ptr<Measure::Controller> m_controller;
    int m_currentPageNumber = 0;
    MeasurePageWizardPage* m_currentPage = nullptr;
    bool m_restartPending = false;
    boost::shared_ptr<ScopedConnection> m_idConnection;
    MeasureChartWizardPages::TitleFunction m_titleFunction;
    MeasureChartWizardPages::InstructionFunction m_instructionFunction;
    std::vector<boost::shared_ptr<TCgats>> m_savedMeasurements;
    std::string m_savedMeterName;
    int m_resumePage = -1;
    MeasureChartWizardPages::BaseNameFunction m_baseNameFunction;
    MeasureChartWizardPages::LastPageFunction m_lastPageFunction;
    bool m_autoSave = true;
    MeasureChartWizardPages::PageMeasuredFunction m_pageMeasuredFunction;
    boost::signals2::scoped_connection m_buttonsConnection;
    boost::signals2::scoped_connection m_messageConnection;
    MeasureChartWizardPages* m_owner;
};

// "<logging folder>/measurements", made when missing; empty on failure.
std::string measurementsFolder();
bool pageHasMeasurements(const boost::shared_ptr<Measure::Model>& model, int pageIndex);
bool pageFullyMeasured(const boost::shared_ptr<Measure::Model>& model, int pageIndex);
void clearPageMeasurements(const boost::shared_ptr<Measure::Model>& model, int pageIndex);
// The verdict on a measured page of a chart: the solids taken from the ink
// books for the chart's inks, the prediction (may be empty) for inks no
// book knows.
blanksheet::Verdict pageSheetVerdict(const boost::shared_ptr<Measure::Model>& model, int pageIndex,
                                     const blanksheet::PatchPrediction& predict = {});
// Whether the page's readings are of a sheet the pages refuse as blank
// paper (with the params' prediction): nothing of it is kept, in a saved
// unfinished task neither.
bool pageHoldsRefusedSheet(const MeasureChartWizardPagesParams& params, int pageIndex);
bool isWizardResuming(QWidget* page);
// A text usable as one file-name component: path separators, control
// characters and other characters file systems refuse become "_", a leading
// dot too, and the result is cut to a length every file system takes.
std::string fileNameComponent(const std::string& text);

// Runs the function on a worker thread; an application-modal busy dialog
// appears once it takes longer than delayMs, and Qt events are processed
// while it shows. Returns the function's result or rethrows its exception.
// Once the application's exit is asked no more events are processed; the
// function is still waited for, and exitAsked (if given) tells of the exit.
boost::shared_ptr<Measure::Model> runWithBusyDialog(QWidget* parent, const QString& title, const QString& label,
                                                    const std::function<boost::shared_ptr<Measure::Model>()>& function,
                                                    boost::shared_ptr<ProgressDialog>* dialogOut, int delayMs,
                                                    bool* exitAsked = nullptr);
