// The wizard page on which the user picks the colour strategy whose spot
// colour conversions a refinement improves, with the strategy's ink set.
// The refining wizards derive their own pages from it.
#pragma once

#include "View/ColorObjectListView.h"
#include "Widgets/WizardHistory.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <set>

class ColorObjectModel;
class HyperLink;
class InkModel;
class QLabel;
class ScopedConnection;
class StrategyComboBox;
class WarningWidget;

// The ink set of a strategy: one row per channel; the channels the
// strategy switches off are drawn disabled with a tool tip.
class WPInkSetListModel : public ColorObjectListQtModel
{
public:
    WPInkSetListModel();
    ~WPInkSetListModel() override;

    void setSwitchedOffInks(const std::set<boost::shared_ptr<InkModel>>& inks) { m_switchedOff = inks; }
    const std::set<boost::shared_ptr<InkModel>>& switchedOffInks() const { return m_switchedOff; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool isSwitchedOff(const QModelIndex& index) const;

    std::set<boost::shared_ptr<InkModel>> m_switchedOff;
};

class SelectStrategyPage : public WizardWithHistoryPage
{
public:
    using StrategyFilter = boost::function<bool(boost::shared_ptr<ColorObjectModel>)>;
    enum LinkFlag {
        ShowInfoLink = 1,
        FindLink = 2,
        CreateLink = 4
    };

    explicit SelectStrategyPage(QWidget* parent = nullptr);
    ~SelectStrategyPage() override;

    virtual void createStrategy();
    virtual void showStrategyInfo();
    virtual void findStrategy();
    virtual bool strategyChanged();

    // Shows or hides the links at once; the stored flags stay.
    void setLinkFlags(int flags);
    void setStrategyFilter(const StrategyFilter& filter);
    void setHeaderText(const QString& text);
    void setSubHeaderText(const QString& text);
    void setInstructionText(const QString& text);
    void setWarning(const QString& text);
    bool hasWarning() const;
    boost::shared_ptr<ColorObjectModel> selectedStrategy() const;
    bool setStrategy(const boost::shared_ptr<ColorObjectModel>& strategy, bool editable);
    void refreshStrategies(const boost::shared_ptr<ColorObjectModel>& strategy);
    void fillInkSet(const boost::shared_ptr<ColorObjectModel>& strategy);
    bool validateStrategy();

    void initializePage() override;
    bool validatePage() override;

    StrategyComboBox* strategyComboBox() const { return m_comboBox; }
    ColorObjectListView* inkSetView() const { return m_inkSetView; }
    boost::shared_ptr<WPInkSetListModel> inkSetModel() const { return m_inkSetModel; }

private:
    void fillStrategies(const boost::shared_ptr<ColorObjectModel>& strategy);

    int m_linkFlags = ShowInfoLink | FindLink;
    QLabel* m_headerLabel;
    QLabel* m_subHeaderLabel;
    StrategyComboBox* m_comboBox;
    HyperLink* m_createLink;
    HyperLink* m_infoLink;
    HyperLink* m_findLink;
    QLabel* m_instructionLabel;
    WarningWidget* m_warning;
    ColorObjectListView* m_inkSetView;
    boost::shared_ptr<WPInkSetListModel> m_inkSetModel;
    boost::shared_ptr<ScopedConnection> m_comboConnection;
    StrategyFilter m_filter;
};
