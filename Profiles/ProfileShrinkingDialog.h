// Turns a profile of the library's own format into a canonical profile with
// a gamut reduced per ink.
#pragma once

#include "Proofers/SelectGamutReductionDialog.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class ProfileModel;

class ProfileShrinkingDialog : public SelectGamutReductionDialog
{
public:
    explicit ProfileShrinkingDialog(const boost::shared_ptr<ProfileModel>& profile);
    ~ProfileShrinkingDialog() override;

    // Reduces and saves; the dialog ends accepted also after a failure.
    void accept() override;

    // The factors of the entries: 1 - percentage / 100.
    std::vector<double> reductionFactors() const;

private:
    boost::shared_ptr<ProfileModel> m_profile;
};
