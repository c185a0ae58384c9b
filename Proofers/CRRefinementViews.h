// The common base of the check-and-recalibrate wizard's pages, the sample
// list of its result page (one row per measured sample of the check chart,
// searchable by number and narrowed to highlighted samples) and the table
// of the tolerance metrics of every recalibration cycle.
#pragma once

#include "Widgets/ColumnDelegate.h"
#include "Widgets/ItemDelegates.h"
#include "Widgets/ItemLists.h"
#include "Widgets/WizardHistory.h"

#include <QPointer>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

class CRWizardData;
class ListQtModel;
class ListView;
class ProfileModel;
class QAbstractButton;
class RecalibrationResults;
class SearchModel;
class SearchWidget;
struct CAndRTolerances;
struct ProoferRecalibrationStatistics;

class CRWizardPage : public WizardWithHistoryPage
{
public:
    explicit CRWizardPage(CRWizardData* data);
    ~CRWizardPage() override;

    CRWizardData* wizardData() const { return m_data; }
    // Custom button 2 of the wizard; an empty text shows "FINISH".
    void showFinishButton(bool show, const QString& text);
    QAbstractButton* finishButton() const;

private:
    CRWizardData* const m_data;
};

class MeasuredSampleItem : public ItemModel
{
public:
    MeasuredSampleItem(const boost::shared_ptr<RecalibrationResults>& session, int sampleNumber,
                       const std::vector<double>& colourDifferences, const std::vector<double>& channels,
                       const std::vector<double>& reference, const std::vector<std::vector<double>>& measured,
                       int state);
    MeasuredSampleItem(const MeasuredSampleItem& other);
    ~MeasuredSampleItem() override;

    // With the formula of the session's current tolerances.
    void recomputeColourDifferences();

    int sampleNumber;
    std::vector<double> colourDifferences;
    std::vector<double> reference;
    std::vector<std::vector<double>> measured;
    std::vector<double> channels;
    int state;
    boost::shared_ptr<RecalibrationResults> session;
};

// The list's own description of one ink column.
struct SampleInkColumn
{
    std::string abbreviation;
    QString name;
    QPixmap swatch;
};

class CheckAndRecalibrateStatisticsWidget : public QWidget
{
    Q_OBJECT
public:
    CheckAndRecalibrateStatisticsWidget(QWidget* parent, SearchWidget* searchWidget);
    ~CheckAndRecalibrateStatisticsWidget() override;

    virtual void setupColumns(const boost::shared_ptr<ProfileModel>& profile, unsigned cycleCount);
    // No ink columns at all (not even name and state) when inks is null.
    void setupColumns(const std::vector<SampleInkColumn>* inks, unsigned cycleCount);
    void setRecalibrationData(CRWizardData* data);
    boost::shared_ptr<MeasuredSampleItem> selectedSample() const;
    void setHighlightedSamples(const std::set<int>& samples);
    const std::set<int>& highlightedSamples() const { return m_highlights; }
    void refreshColourDifferences();

    ListView* listView() const { return m_view; }
    boost::shared_ptr<ListQtModel> listModel() const { return m_model; }
    boost::shared_ptr<SearchModel> searchModel() const { return m_search; }

Q_SIGNALS:
    void sampleSelected(boost::shared_ptr<MeasuredSampleItem> sample);

private:
    boost::shared_ptr<ListQtModel> m_model;
    ListView* m_view;
    QPointer<SearchWidget> m_searchWidget;
    boost::shared_ptr<SearchModel> m_search;
    boost::shared_ptr<class FilterByHighlights> m_filter;
    std::set<int> m_highlights;
};

class CheckAndRecalibrateIconItemDelegate : public ColumnItemDelegate
{
public:
    explicit CheckAndRecalibrateIconItemDelegate(QAbstractItemView* owner);

protected:
    int leftWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeft(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QRect& rect) const override;
};

// The columns of the sample list; compare answers 1 when the left row
// sorts before the right one.
class CheckAndRecalibrateNameColumnDelegate : public ColumnDelegate
{
public:
    CheckAndRecalibrateNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class CheckAndRecalibrateIconColumnDelegate : public ColumnDelegate
{
public:
    CheckAndRecalibrateIconColumnDelegate();
    QAbstractItemDelegate* createItemDelegate(QWidget* view) override;
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class CheckAndRecalibrateChannelColumnDelegate : public ColumnDelegate
{
public:
    CheckAndRecalibrateChannelColumnDelegate(unsigned channel, const std::string& abbreviation);
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

private:
    unsigned m_channel;
};

class CheckAndRecalibrateDeltaEColumnDelegate : public ColumnDelegate
{
public:
    CheckAndRecalibrateDeltaEColumnDelegate(int measurement, bool numbered);
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_measurement;
};

class CheckAndRecalibrateStateColumnDelegate : public ColumnDelegate
{
public:
    CheckAndRecalibrateStateColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

// One metric row of the cycle table.
class RecalibrationStatisticItem : public ItemModel
{
public:
    RecalibrationStatisticItem();
    ~RecalibrationStatisticItem() override;

    std::string name;
    std::vector<double> values;
    std::vector<bool> verdicts;
    bool tested = false;
};

class CheckAndRecalibrateCycleMetricsWidget : public QWidget
{
public:
    explicit CheckAndRecalibrateCycleMetricsWidget(QWidget* parent = nullptr);
    ~CheckAndRecalibrateCycleMetricsWidget() override;

    void setCycles(const std::vector<ProoferRecalibrationStatistics>& cycles, const CAndRTolerances& tolerances);
    void setLimitCycles(bool limit);
    bool limitCycles() const { return m_limit; }

    ListView* listView() const { return m_view; }
    boost::shared_ptr<ListQtModel> listModel() const { return m_model; }

private:
    boost::shared_ptr<ListQtModel> m_model;
    ListView* m_view;
    bool m_limit = true;
    int m_maximumCycleColumns = 5;
};

class CheckAndRecalibrateCycleStatisticNameColumnDelegate : public ColumnDelegate
{
public:
    CheckAndRecalibrateCycleStatisticNameColumnDelegate();
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;
};

class CheckAndRecalibrateCycleStatisticColumnDelegate : public ColumnDelegate
{
public:
    explicit CheckAndRecalibrateCycleStatisticColumnDelegate(unsigned cycle);
    QVariant defaultData(const QModelIndex& index, int role) const override;
    int compare(const QModelIndex& left, const QModelIndex& right) const override;

private:
    unsigned m_cycle;
};
