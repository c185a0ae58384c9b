// The report of a check-and-recalibrate run: the relinearization results,
// an overview of the cycles against the tolerances, and every measured
// sample's history through the process refinement. It reads a snapshot of
// the recalibration when it is made and changes nothing in it.
#pragma once

#include "Proofers/CRWizardData.h"

#include <QDialog>
#include <QIcon>
#include <QMap>
#include <QTreeWidget>

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QTabWidget;

// The ok, nok and blank (transparent, same size) status icons.
struct StatusIcons
{
    QIcon ok;
    QIcon nok;
    QIcon blank;
};
const StatusIcons& statusIcons();

// A tree widget that remembers the column widths set through it and asks
// for their sum as its width.
class TreeWidget : public QTreeWidget
{
public:
    explicit TreeWidget(QWidget* parent = nullptr);
    ~TreeWidget() override;

    void setColumnWidth(int column, int width);
    QSize sizeHint() const override;

private:
    QMap<int, int> m_widths;
};

// One row per cycle with its five values and a fail icon for each
// switched-on tolerance it missed; also shown by the inline dialog.
class RecalibrationCyclesView : public TreeWidget
{
public:
    RecalibrationCyclesView();
    ~RecalibrationCyclesView() override;

    void setTolerances(const CAndRTolerances& tolerances) { m_tolerances = tolerances; }
    void setDefaultColumnWidths();
    void addCycle(int index, const ProoferRecalibrationStatistics* statistics, bool* passed = nullptr);
    void addPlaceholderRow(bool ok);
    static QString headerLabel(int column);

private:
    CAndRTolerances m_tolerances;
};

struct RecalibrationReportData
{
    RecalibrationReportData();
    explicit RecalibrationReportData(const boost::shared_ptr<RecalibrationResults>& recalibration);

    std::string prooferName() const;
    const ProoferRecalibrationStatistics* cycleStatistics(int cycle) const;
    // (averages, maxima); empty outside the cycles.
    std::pair<std::vector<double>, std::vector<double>> channelStatistics(int cycle) const;
    std::vector<std::string> inkAbbreviations() const;
    std::vector<std::string> inkNames() const;

    boost::shared_ptr<ProoferModel> proofer;
    boost::shared_ptr<ProfileModel> profile;
    CAndRTolerances tolerances;
    std::vector<boost::shared_ptr<ProoferRecalibrationStatistics>> cycles;
    std::vector<std::pair<std::vector<double>, std::vector<double>>> channels;
    std::vector<RecalibrationSampleHistory> histories;
};

// "ALL", "INK", "GREY" by kind 0, 1, 2; empty for any other kind.
QString filterText(int kind);

struct SampleFilter
{
    // 0 all, 1 one ink, 2 grey.
    int kind = 0;
    int ink = -1;
    bool accepts(const std::vector<double>& channels) const;
};

class RecalibrationReportDialog : public QDialog
{
    Q_OBJECT
public:
    RecalibrationReportDialog(const boost::shared_ptr<RecalibrationResults>& recalibration, QWidget* parent,
                              bool showRelinearization, bool recalibrationAvailable);
    ~RecalibrationReportDialog() override;

    const RecalibrationReportData& reportData() const { return m_data; }
    QTabWidget* tabs() const { return m_tabs; }
    TreeWidget* samplesList() const { return m_samples; }
    TreeWidget* iterationsTree() const { return m_iterations; }
    QComboBox* filterBox() const { return m_filter; }
    int selectedSample() const;

private Q_SLOTS:
    void updateSampleDetails();
    void updateFilter();

private:
    QWidget* makeOverview();
    QWidget* makeGeneralPage();
    QWidget* makeChannelsPage();
    QWidget* makeSamplesSummary();
    QWidget* makeSamplesPage();
    void fillSamples();
    double differenceToTarget(const std::vector<double>& lab, const std::vector<double>& target) const;

    RecalibrationReportData m_data;
    QTabWidget* m_tabs = nullptr;
    TreeWidget* m_samples = nullptr;
    TreeWidget* m_iterations = nullptr;
    QComboBox* m_filter = nullptr;
    bool m_showRelinearization;
    bool m_recalibrationAvailable;
};
