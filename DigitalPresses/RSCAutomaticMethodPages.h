// The first pages of the automatic method of the refine-spot-colours
// wizard: which out-of-gamut spot colours are refined as well, and how many
// patches of each spot colour the test chart holds.
#pragma once

#include "WizardParts/SelectNumPatchesPerInkPage.h"
#include "WizardParts/SelectOutOfGamutColorsPage.h"

#include <boost/shared_ptr.hpp>

class RSCRun;
class PrintDeviceInfo;

class RSCSelectOutOfGamutColorsPage : public SelectOutOfGamutColorsPage
{
public:
    explicit RSCSelectOutOfGamutColorsPage(RSCRun* run);

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;
    void storeCheckedColors(const std::vector<boost::shared_ptr<InkModel>>& inks) override;
    void setItemChecked(const boost::shared_ptr<ItemModel>& item, bool checked) override;

    void refreshSpotColors();

private:
    RSCRun* m_run;
};

class RSCChooseNumberOfChartPagesPage : public SelectNumPatchesPerInkPage
{
public:
    explicit RSCChooseNumberOfChartPagesPage(RSCRun* run);

    void initializePage() override;
    bool validatePage() override;
    bool autoAdvanceOnResume() override;
    void onShown() override;
    boost::shared_ptr<PrintDeviceInfo> printDevice() override;
    // The in-gamut chosen spot colours plus the ticked out-of-gamut ones.
    int inkCount() override;
    void patchCountChanged(int count) override;

private:
    RSCRun* m_run;
};
