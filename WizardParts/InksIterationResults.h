// The outcome of each refinement iteration: the list of refined inks with
// their delta E per iteration and state, the details of one ink or chart
// patch, the iteration result page shared by the refining wizards (process
// the measured chart, pause and continue inks, iterate or finalise, save a
// report with its verification charts) and the page layout of the
// verification files.
#pragma once

#include "View/ColorObjectItem.h"
#include "Widgets/WizardHistory.h"
#include "WizardParts/InksRefinement.h"

#include <boost/shared_ptr.hpp>

#include <QGroupBox>
#include <QModelIndexList>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

class ColorObjectListQtModel;
class ColorObjectListView;
class ColorObjectSearchModel;
class ColorValueWidget;
class InksRefinementWizardModel;
class LabValueWidget;
class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QStackedLayout;
class QStackedWidget;
class ScopedConnection;
class SearchWidget;
class TwoColorWidget;
class WarningWidget;
template <class W>
class WidgetHolder;
namespace Measure {
class View;
}

// One row of the refined-ink list: the entry's ink with a copy of the
// entry taken when the list was filled; the page keeps the copy's state in
// step with the engine.
class RefinedInkInfoItem : public ColorObjectItem
{
public:
    // The item keeps the refinement that owns the entry alive: the list may
    // be read (shown, measured for its columns) after the wizard moved on to
    // the next refinement and before the list is refilled.
    RefinedInkInfoItem(int entryIndex, const InkRefinementEntry& entry,
                       const boost::shared_ptr<InksRefinement>& refinement = boost::shared_ptr<InksRefinement>());

    int entryIndex() const { return m_index; }
    const InkRefinementEntry& entry() const { return m_entry; }
    int state() const { return m_entry.state; }
    void setState(int state) { m_entry.state = state; }
    bool isPaused() const { return m_entry.state == Paused || m_entry.state == PauseRequested; }
    // Delta E from target of history element i; negative without it.
    double historyDeltaE(std::size_t i) const;

private:
    int m_index;
    InkRefinementEntry m_entry;
    boost::shared_ptr<InksRefinement> m_refinement;
};

class InksRefinementListWidget : public QWidget
{
public:
    InksRefinementListWidget(QWidget* parent, SearchWidget* search);
    ~InksRefinementListWidget() override;

    virtual void setColumns(const boost::shared_ptr<InksRefinement>& refinement);
    void setRefinement(const boost::shared_ptr<InksRefinement>& refinement);
    QModelIndexList selectedRows() const;
    // The row's item of a view index; null for none.
    static boost::shared_ptr<RefinedInkInfoItem> itemOf(const QModelIndex& index);
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    ColorObjectListView* view() const { return m_view; }
    boost::shared_ptr<ColorObjectListQtModel> model() const { return m_model; }
    static bool needsEllipsis(const boost::shared_ptr<InksRefinement>& refinement);

private:
    boost::shared_ptr<ColorObjectListQtModel> m_model;
    ColorObjectListView* m_view;
    boost::shared_ptr<ColorObjectSearchModel> m_search;
    SearchWidget* m_searchWidget;
    bool m_compact = true;
};

// The details of one refined ink or one patch of the current chart.
class InkRefinementInfoGroup : public QGroupBox
{
public:
    explicit InkRefinementInfoGroup(QWidget* parent);
    ~InkRefinementInfoGroup() override;

    void setStrategy(const boost::shared_ptr<StrategyModel>& strategy,
                     const std::set<boost::shared_ptr<InkModel>>& greyInks);
    void showEntry(const boost::shared_ptr<InksRefinement>& refinement, int entryIndex);
    void showPatch(const boost::shared_ptr<RefinementChart>& chart, const boost::shared_ptr<InksRefinement>& refinement,
                   int patchIndex);
    void clear();

    ColorValueWidget* refinedValues() const;
    // The ink's part and its colours' part side by side, or the colours'
    // part under the ink's where the group is too narrow for one row.
    bool partsSideBySide() const;
    // As narrow as the parts one under the other can be.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(const InksRefinement& refinement, const std::vector<double>& values, const ColorValues& target,
              const ColorValues& measured, const InkRefinementEntry& entry);
    void arrangeParts();

    QLabel* m_name;
    QLabel* m_book;
    WarningWidget* m_warning;
    QLabel* m_initial;
    QLabel* m_current;
    QLabel* m_state;
    WidgetHolder<ColorValueWidget>* m_values;
    LabValueWidget* m_target;
    TwoColorWidget* m_colors;
    QLabel* m_deltaE;
    LabValueWidget* m_measured;
    QWidget* m_inner;
    QBoxLayout* m_inkPart;
    QWidget* m_partSeparator;
    QBoxLayout* m_colourPart;
    QBoxLayout* m_parts;
};

// The display colour of a Lab colour; light grey for an unset one.
QColor refinementDisplayColor(const ColorValues& lab);

class InksIterationResultPage : public WizardWithHistoryPage
{
public:
    InksIterationResultPage(InksRefinementWizardModel* data, QWidget* parent, int deltaEMethod);
    ~InksIterationResultPage() override;

    void initializePage() override;
    bool validatePage() override;
    void onShown() override;
    void onCleanedUp() override;

    virtual void setCustomButton(bool visible, const QString& text) = 0;
    virtual QAbstractButton* customButton() = 0;
    virtual bool generateRefinements(int patchCount);
    virtual void measuredSamples(int patchCount, std::vector<double>& samples);
    virtual bool regenerateOnContinue();

    // The chart's measured values, three (L, a, b) per patch up to
    // patchCount patches, whatever the spectrophotometer settings.
    void chartMeasurements(int patchCount, std::vector<double>& samples) const;

    bool isCycleDone() const;
    void updateInstructions();
    void setAfterContinuingNote(const QString& note);
    bool saveReport(bool& cancelled);
    // Why the last saveReport could not write the file the user chose: the
    // file, its folder and the reason; empty when nothing was written.
    QString reportProblem() const { return m_reportProblem; }
    // The three families of verification files beside the report; throws
    // std::runtime_error on the first failure.
    void saveVerificationCharts(const std::string& reportPath);
    // One printable measurement chart of the values (per cent) in folder.
    void writeVerificationChart(const std::vector<std::vector<double>>& percentValues, const std::string& folder,
                                const std::string& name);

    // Handlers, public so that the page can be driven step by step.
    void requestFinish();
    void pauseSelectedInks();
    void continueSelectedInks();
    void showContextMenu();
    void switchView(int index);
    void showSampleDetails(int sample);
    void showSelectedInkDetails();
    void showAllColumns(bool on);

    InksRefinementListWidget* listWidget() const { return m_list; }
    InkRefinementInfoGroup* detailsGroup() const { return m_details; }
    QComboBox* viewSelector() const { return m_viewSelector; }
    QCheckBox* showAllColumnsBox() const { return m_showAll; }
    QSpinBox* pageSpinBox() const { return m_pageSpin; }
    QLabel* continueInstruction() const { return m_continueText; }
    QLabel* finaliseInstruction() const { return m_finaliseText; }
    WarningWidget* warning() const { return m_warning; }
    QAction* pauseAction() const { return m_pause; }
    QAction* continueAction() const { return m_continue; }
    bool finishRequested() const { return m_finishRequested; }

protected:
    boost::shared_ptr<StrategyModel> strategy() const;
    boost::shared_ptr<InksRefinement> refinement() const;
    InksRefinementWizardModel* wizardData() const { return m_data; }
    boost::shared_ptr<RefinementChart> currentChart() const { return m_chart; }
    // The generation step itself, not the overridable hook.
    bool generateOwnRefinements(int patchCount);
    // While a saved task is replayed: the refinement the task stored for the
    // next iteration, applied to this iteration's measurements in place of
    // a new one. False, and logged, when it cannot be loaded.
    bool applyStoredRefinement(int patchCount, const std::function<boost::shared_ptr<TSpotColorRefinement>()>& load);
    bool applyStoredRefinement(int patchCount, const std::function<boost::shared_ptr<TTintRefinement>()>& load);

private:
    void dropIterationButton();
    void changeSelectedInks(bool pause);
    std::vector<boost::shared_ptr<RefinedInkInfoItem>> selectedItems() const;

    InksRefinementWizardModel* m_data;
    QString m_reportProblem;
    boost::shared_ptr<RefinementChart> m_chart;
    QAction* m_pause;
    QAction* m_continue;
    QComboBox* m_viewSelector;
    QStackedWidget* m_viewStack;
    SearchWidget* m_search;
    QCheckBox* m_showAll;
    QWidget* m_pagePanel;
    QSpinBox* m_pageSpin;
    QStackedLayout* m_toolStack;
    Measure::View* m_measureView;
    InksRefinementListWidget* m_list;
    InkRefinementInfoGroup* m_details;
    QLabel* m_continueText;
    QLabel* m_finaliseText;
    WarningWidget* m_warning;
    QLabel* m_totalCaption;
    QLabel* m_totalValue;
    QLabel* m_initialValue;
    QLabel* m_previousCaption;
    QLabel* m_previousValue;
    QLabel* m_currentValue;
    boost::shared_ptr<ScopedConnection> m_iterationButton;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
    bool m_finishRequested = false;
    bool m_inkStatesChanged = false;
    QString m_afterContinuingNote;
};

// Page layout of the verification files: the first page index of each
// page and, for a page of n entries, its rows and columns.
struct VerificationPage
{
    int first = 0;
    int count = 0;
    int rows = 0;
    int columns = 0;
};
std::vector<VerificationPage> verificationPages(int entries, int maxRows, int maxColumns);
