// The refine-inks wizard's own forms of the shared wizard pages: proofer,
// strategy, inks, out-of-gamut colours and chart size. Each keeps its
// choices in the run's data and in the run's task record, and restores them
// when a recorded run is replayed.
#pragma once

#include "WizardParts/SelectInksPage.h"
#include "WizardParts/SelectNumPatchesPerInkPage.h"
#include "WizardParts/SelectOutOfGamutColorsPage.h"
#include "WizardParts/SelectProoferPage.h"
#include "WizardParts/SelectStrategyPage.h"

class PopupMenu;
class ProgressQObject;
class QAction;
class RIWizard;

class RISelectProoferPage : public SelectProoferPage
{
public:
    explicit RISelectProoferPage(RIWizard* wizard);
    ~RISelectProoferPage() override;

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override {}

    QString setupWarning();
    void updateSetupWarning();
    void showContextMenu(const QPoint& position);
    void clearUnfinishedTask();
    bool olderThanTwoWeeks() const { return m_twoWeeks; }
    QAction* clearAction() const { return m_clearAction; }
    PopupMenu* contextMenu() const { return m_menu; }

private:
    RIWizard* m_wizard;
    PopupMenu* m_menu;
    QAction* m_clearAction;
    bool m_twoWeeks = false;
    boost::shared_ptr<ScopedConnection> m_selectionConnection;
    boost::shared_ptr<ScopedConnection> m_menuConnection;
    boost::shared_ptr<ScopedConnection> m_clearConnection;
};

class RISelectStrategyAndInkSetPage : public SelectStrategyPage
{
public:
    explicit RISelectStrategyAndInkSetPage(RIWizard* wizard);
    ~RISelectStrategyAndInkSetPage() override;

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override {}
    boost::shared_ptr<ColorObjectModel> currentStrategy() const;

private:
    RIWizard* m_wizard;
    boost::shared_ptr<ColorObjectModel> m_previousStrategy;
};

class RISelectSpotColorsPage : public SelectInksPage
{
public:
    explicit RISelectSpotColorsPage(RIWizard* wizard);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override {}
    void customizeInkSelector(ColorObjectsSelectorDialog* dialog) override;

private:
    RIWizard* m_wizard;
};

// The inks whose refinement entry reports them out of gamut, in order;
// reports progress after each ink.
SelectInksPage::InkList findOutOfGamutInks(RIWizard* wizard, SelectInksPage::InkList inks, ProgressQObject* progress);

class RISelectOutOfGamutColorsPage : public SelectOutOfGamutColorsPage
{
public:
    explicit RISelectOutOfGamutColorsPage(RIWizard* wizard);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;
    void storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks) override;
    void setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked) override;

private:
    RIWizard* m_wizard;
};

class RIChoosePatchesPerInkPage : public SelectNumPatchesPerInkPage
{
public:
    explicit RIChoosePatchesPerInkPage(RIWizard* wizard);

    void initializePage() override;
    bool validatePage() override;
    void storeInRecord() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;
    boost::shared_ptr<PrintDeviceInfo> printDevice() override;
    int inkCount() override;
    void fillPageChanged(bool fill) override;

private:
    RIWizard* m_wizard;
};
