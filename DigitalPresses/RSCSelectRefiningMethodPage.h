// The page that opens every refining cycle: the method of the cycle and the
// spot colours that take part, with their current conversions into the
// strategy's output inks; leaving it sets the chosen method up.
#pragma once

#include "DigitalPresses/RSCPage.h"

#include <boost/shared_ptr.hpp>

#include <QModelIndex>

#include <functional>
#include <set>
#include <string>
#include <vector>

class ColorObjectListView;
class ExtendedHeaderView;
class InkModel;
class InkRefinementModel;
class Progress;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class RSCSpotConversionListModel;
class ScopedConnection;
class StrategyModel;
class WarningWidget;
struct HotSpotInfo;

// One page of the visual method's chain: the choose pages, the print page
// and the best-variation pages under ids 4 and up.
struct RSCVariationPagePlan
{
    enum Kind {
        Choose = 0,
        Print = 1,
        SelectBest = 2
    };
    int id = -1;
    int kind = Choose;
    int nextId = -1;
    // The spot colour of a choose or best-variation page; -1 for print.
    int index = -1;
};

// At most this many spot colours get variation pages of their own.
constexpr int kMaxVariationPageSpotColors = 32;
// The chain for n spot colours; printNextId receives the next page of the
// wizard's own print page (106) when the chain hands over to the loop pages,
// else -1.
std::vector<RSCVariationPagePlan> visualVariationPagePlan(int spotColorCount, int* printNextId);

// The pages and the sample measurement of the visual and measure-sample
// methods are made by their own part of the wizard, which installs them
// here; a method whose part is missing cannot be chosen.
struct RSCMethodHooks
{
    using ChoosePageMaker = std::function<QWizardPage*(RSCRun*, int nextId, int index)>;
    using PrintPageMaker = std::function<QWizardPage*(RSCRun*, int nextId)>;
    ChoosePageMaker makeChoosePage;
    PrintPageMaker makePrintPage;
    ChoosePageMaker makeSelectBestPage;
    // 0 measured, 1 cancelled, 2 measured and quit later asked for.
    std::function<int(RSCRun*, const boost::shared_ptr<InkRefinementModel>&, bool)> measureSpotColorSample;
};
RSCMethodHooks& rscMethodHooks();

class RSCSelectRefiningMethodPage : public RSCPage
{
public:
    explicit RSCSelectRefiningMethodPage(RSCRun* run);
    ~RSCSelectRefiningMethodPage() override;

    void initializePage() override;
    void cleanupPage() override;
    bool validatePage() override;
    bool isComplete() const override;
    bool autoAdvanceOnResume() override;
    void onResumed() override;

    // The method of the checked button; Manual, logged, when none is.
    int refiningMethod() const;
    // Empty on success, else the conversion's error.
    std::string convertSpotColors(const std::vector<boost::shared_ptr<InkModel>>& inks,
                                  const std::set<boost::shared_ptr<InkModel>>& switchedOffInks,
                                  std::vector<std::vector<double>>& values, Progress* progress);
    void storeCheckedSpotColors();
    void updateHeaderCheckBox(bool mixedUnchecks);

    void onVisualToggled(bool checked);
    void onMeasureSampleToggled(bool checked);
    void onAutomaticToggled(bool checked);
    void onManualToggled(bool checked);
    void onHeaderCheckToggled(int section, bool checked);
    void onCellClicked(const QModelIndex& index, const HotSpotInfo& area);
    void onRecalculateClicked();
    void onRecalculateChannel();
    void onFinishClicked();
    void onListDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    QRadioButton* methodButton(int method) const;
    ColorObjectListView* spotColorList() const { return m_spotColorList; }
    RSCSpotConversionListModel* spotColorModel() const { return m_spotColorModel.get(); }
    WarningWidget* messageWarning() const { return m_messageWarning; }
    WarningWidget* doubleStrikeWarning() const { return m_doubleStrikeWarning; }
    QPushButton* recalculateButton() const { return m_recalculateButton; }
    int lastVariationPageId() const { return m_lastVariationPageId; }

private:
    std::string runConversion(const std::vector<boost::shared_ptr<InkModel>>& inks,
                              const std::set<boost::shared_ptr<InkModel>>& switchedOffInks,
                              std::vector<std::vector<double>>& values);
    boost::shared_ptr<StrategyModel> strategy() const;
    bool epmBlocked() const;
    void setNextEnabled(bool enabled);
    void checkMeasurementCondition(bool byGuiName);
    void refreshRows();
    bool prepareVisual();
    bool prepareMeasureSample();
    bool prepareAutomatic();

    QLabel* m_methodQuestion = nullptr;
    QRadioButton* m_visualButton = nullptr;
    QRadioButton* m_measureSampleButton = nullptr;
    QRadioButton* m_automaticButton = nullptr;
    QRadioButton* m_manualButton = nullptr;
    QLabel* m_spotColorsQuestion = nullptr;
    ColorObjectListView* m_spotColorList = nullptr;
    ExtendedHeaderView* m_spotColorHeader = nullptr;
    boost::shared_ptr<RSCSpotConversionListModel> m_spotColorModel;
    QLabel* m_editedMarkLabel = nullptr;
    QLabel* m_cyclesLabel = nullptr;
    WarningWidget* m_doubleStrikeWarning = nullptr;
    WarningWidget* m_messageWarning = nullptr;
    QLabel* m_instructionLabel = nullptr;
    QMenu* m_channelMenu = nullptr;
    QAction* m_recalculateWithoutChannelAction = nullptr;
    QPushButton* m_recalculateButton = nullptr;
    int m_lastVariationPageId = -1;
    boost::shared_ptr<ScopedConnection> m_finishConnection;
    boost::shared_ptr<ScopedConnection> m_listChangedConnection;
    boost::shared_ptr<StrategyModel> m_preparedStrategy;
    bool m_samplesAlreadyMeasured = false;
    bool m_nextEnabled = true;
    QModelIndex m_menuIndex;
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};
