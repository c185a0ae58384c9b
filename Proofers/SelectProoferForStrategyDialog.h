// Chooses a proofer for a colour strategy: the proofers of the database
// with the proofer-list columns, those whose output profile is not the
// strategy's hidden while the check box is ticked, the first matching one
// preselected.
#pragma once

#include "View/SelectAssociateColorObjectDialog.h"

class SelectProoferForStrategyDialog : public SelectAssociateColorObjectDialog
{
public:
    // showAll hides the check box, so that no proofer can be hidden.
    SelectProoferForStrategyDialog(const boost::shared_ptr<ColorObjectModel>& strategy, bool showAll,
                                   QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SelectProoferForStrategyDialog() override;

private:
    boost::shared_ptr<ColorObjectModel> m_strategy;
};

// Whether the object is a proofer printing with the strategy's profile.
bool isProoferForStrategy(const boost::shared_ptr<ColorObjectModel>& object,
                          const boost::shared_ptr<ColorObjectModel>& strategy);
