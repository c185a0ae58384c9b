// The proofer chooser of a resumed refine-inks task whose proofer changed.
#include "Proofers/SelectProoferForStrategyDialog.h"

#include "WizardParts/ProoferColumns.h"

#include "Models/ColorObjectDatabaseModel.h"
#include "Models/ProoferModel.h"
#include "Models/StrategyModel.h"
#include "View/TranslatedTexts.h"

#include <boost/make_shared.hpp>

bool isProoferForStrategy(const boost::shared_ptr<ColorObjectModel>& object,
                          const boost::shared_ptr<ColorObjectModel>& strategy)
{
    const auto proofer = object && object->isProofer() ? boost::dynamic_pointer_cast<ProoferModel>(object) : nullptr;
    const auto model = boost::dynamic_pointer_cast<StrategyModel>(strategy);
    if (!proofer || !model || !proofer->outputProfile())
        return false;
    const ProfileModelPtr profile = model->effectiveProfile();
    return profile && proofer->outputProfile()->isSameObject(profile);
}

SelectProoferForStrategyDialog::SelectProoferForStrategyDialog(const boost::shared_ptr<ColorObjectModel>& strategy,
                                                               bool showAll, QWidget* parent, Qt::WindowFlags flags)
    : SelectAssociateColorObjectDialog(parent, flags), m_strategy(strategy)
{
    setMessageText(translateToQString("SELECT A PROOFER:"));
    const auto& database = colorObjectDatabaseModel();
    const auto proofers = database ? database->proofers() : boost::shared_ptr<ProofersModel>();
    if (proofers)
        setCandidateGroup(proofers);
    if (m_strategy) {
        const auto strategyOfDialog = m_strategy;
        setFilterOption(
            [strategyOfDialog](const auto& object) { return isProoferForStrategy(object, strategyOfDialog); },
            translateToQString("HIDE PROOFERS THAT DO NOT MATCH THE COLOR STRATEGY PROFILE"), true,
            translateToQString("THERE ARE NO PROOFERS WHICH MATCH THE COLOR STRATEGY PROFILE."), !showAll, QString());
        for (int i = 0; proofers && i < proofers->numProofers(); ++i)
            if (isProoferForStrategy(proofers->proofer(i), m_strategy)) {
                setPreferredAssociate(proofers->proofer(i));
                break;
            }
    }
    setColumns({boost::make_shared<ProoferNameColumnDelegate>(), boost::make_shared<ProoferInkSetColumnDelegate>(),
                boost::make_shared<ProoferOutputProfileColumnDelegate>()});
    // Proofers of one profile stand together.
    setSortColumn(2);
}

SelectProoferForStrategyDialog::~SelectProoferForStrategyDialog() { m_strategy.reset(); }
