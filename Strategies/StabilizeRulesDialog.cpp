// The stabilise rules model over its private parameter block, and the
// dialog of the ink limit.
#include "Strategies/StabilizeRulesDialog.h"

#include "AppServices/SignalForwarding.h"
#include "AppServices/TextLookup.h"
#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/StrategyInks.h"
#include "Models/StrategyModel.h"
#include "Strategies/StabilizeRulesWidgets.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemPainting.h"
#include "Widgets/NumberEntry.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

StabilizeRulesModel::StabilizeRulesModel(const boost::shared_ptr<StrategyModel>& strategy) : m_strategy(strategy)
{
    if (strategy && strategy->handle())
        if (void* current = TCMS_ColTransfGetStabilizePar(strategy->handle()))
            m_stabilizePar.reset(TCMS_StabilizeParCopy(current), [](void* par) { TCMS_StabilizeParKill(par); });
}

StabilizeRulesModel::~StabilizeRulesModel() = default;

boost::shared_ptr<StabilizeRulesModel> makeStabilizeRulesModel(const boost::shared_ptr<StrategyModel>& strategy)
{
    return boost::shared_ptr<StabilizeRulesModel>(new StabilizeRulesModel(strategy));
}

void StabilizeRulesModel::readMaxNrInks(bool& enabled, int& maxNrInks) const
{
    enabled = true;
    maxNrInks = 2;
    double value = 0.0;
    TCMS_StabilizeParGetMaxNrInks(m_stabilizePar.get(), &enabled, &maxNrInks, &value);
}

bool StabilizeRulesModel::isMaxNrInksEnabled() const
{
    bool enabled = true;
    int limit = 2;
    readMaxNrInks(enabled, limit);
    return enabled;
}

int StabilizeRulesModel::maxNrInks() const
{
    bool enabled = true;
    int limit = 2;
    readMaxNrInks(enabled, limit);
    return limit;
}

bool StabilizeRulesModel::setMaxNrInks(bool enabled, int maxNrInks)
{
    return TCMS_StabilizeParSetMaxNrInks(m_stabilizePar.get(), enabled, maxNrInks, 0.0) == 0;
}

DropForceItem::DropForceItem(const boost::shared_ptr<StabilizeRulesModel>& model, const TCMS::DropForceRule& rule)
    : model(model), rule(rule)
{}

DropForceItem::~DropForceItem() = default;

std::string DropForceItem::inkName() const { return model ? model->inkName(rule.inkKind, rule.ink) : std::string(); }

bool DropForceItem::setInkFromName(const std::string& name)
{
    return model && model->inkFromName(name, rule.inkKind, rule.ink);
}

AvoidCombinationItem::AvoidCombinationItem(const boost::shared_ptr<StabilizeRulesModel>& model,
                                           const TCMS::AvoidCombinationRule& rule)
    : model(model), rule(rule)
{}

AvoidCombinationItem::~AvoidCombinationItem() = default;

namespace {
constexpr int kOtherInks = 9;

template <class Item, class Rule>
std::vector<Rule> rulesOf(const std::vector<boost::shared_ptr<Item>>& items)
{
    std::vector<Rule> rules;
    rules.reserve(items.size());
    for (const auto& item : items)
        if (item)
            rules.push_back(item->rule);
    return rules;
}

int inkSetInksNumber(const boost::shared_ptr<StrategyModel>& strategy, bool enabledOnly)
{
    if (!strategy)
        return -1;
    return enabledOnly ? strategy->strategyInkSetNumber() : strategy->inkSetNumber();
}
} // namespace

std::vector<TCMS::InkSetInk> StabilizeRulesModel::inkSetInks() const
{
    return TIDB_GetInkSetInksInInkSet(inkSetInksNumber(m_strategy, false));
}

std::vector<TCMS::InkSetInk> StabilizeRulesModel::enabledInkSetInks() const
{
    return TIDB_GetInkSetInksInInkSet(inkSetInksNumber(m_strategy, true));
}

std::vector<std::string> StabilizeRulesModel::inkNames() const
{
    std::vector<std::string> names;
    for (const TCMS::InkSetInk& ink : inkSetInks())
        names.push_back(localizeKey(TIDB_GetInkNameFromInkSetInk(ink)));
    names.push_back(localizeKey("OTHER INKS"));
    return names;
}

bool StabilizeRulesModel::inkFromName(const std::string& name, int& inkKind, TCMS::InkSetInk& ink) const
{
    if (name == localizeKey("OTHER INKS")) {
        inkKind = 1;
        ink = TCMS::InkSetInk{kOtherInks};
        return true;
    }
    for (const TCMS::InkSetInk& candidate : inkSetInks())
        if (localizeKey(TIDB_GetInkNameFromInkSetInk(candidate)) == name) {
            inkKind = 0;
            ink = candidate;
            return true;
        }
    return false;
}

std::string StabilizeRulesModel::inkName(int inkKind, const TCMS::InkSetInk& ink) const
{
    if (inkKind == 0)
        return localizeKey(TIDB_GetInkNameFromInkSetInk(ink));
    if (inkKind == 1)
        return localizeKey("OTHER INKS");
    return std::string();
}

DropForceItems StabilizeRulesModel::dropForceItems()
{
    DropForceItems items;
    std::vector<TCMS::DropForceRule> rules;
    if (TCMS_StabilizeParGetDropForceRules(m_stabilizePar.get(), rules) == 0)
        for (const TCMS::DropForceRule& rule : rules)
            items.push_back(boost::shared_ptr<DropForceItem>(new DropForceItem(shared_from_this(), rule)));
    return items;
}

boost::shared_ptr<DropForceItem> StabilizeRulesModel::suggestDropForceItem(const DropForceItems& existing)
{
    boost::shared_ptr<DropForceItem> item(new DropForceItem(shared_from_this(), TCMS::DropForceRule()));
    if (TCMS_StabilizeParSuggestNewDropForceRule(m_stabilizePar.get(), inkSetInksNumber(m_strategy, false), item->rule,
                                                 rulesOf<DropForceItem, TCMS::DropForceRule>(existing))
        != 0)
        return {};
    return item;
}

bool StabilizeRulesModel::validateDropForceItems(const DropForceItems& items) const
{
    return TCMS_StabilizeParValidateDropForceRules(m_stabilizePar.get(),
                                                   rulesOf<DropForceItem, TCMS::DropForceRule>(items))
           == 0;
}

bool StabilizeRulesModel::setDropForceItems(const DropForceItems& items)
{
    return TCMS_StabilizeParSetDropForceRules(m_stabilizePar.get(), rulesOf<DropForceItem, TCMS::DropForceRule>(items))
           == 0;
}

AvoidCombinationItems StabilizeRulesModel::avoidCombinationItems()
{
    AvoidCombinationItems items;
    std::vector<TCMS::AvoidCombinationRule> rules;
    if (TCMS_StabilizeParGetAvoidCombinationRules(m_stabilizePar.get(), rules) == 0)
        for (const TCMS::AvoidCombinationRule& rule : rules)
            items.push_back(
                boost::shared_ptr<AvoidCombinationItem>(new AvoidCombinationItem(shared_from_this(), rule)));
    return items;
}

boost::shared_ptr<AvoidCombinationItem>
StabilizeRulesModel::suggestAvoidCombinationItem(const AvoidCombinationItems& existing)
{
    boost::shared_ptr<AvoidCombinationItem> item(
        new AvoidCombinationItem(shared_from_this(), TCMS::AvoidCombinationRule()));
    if (TCMS_StabilizeParSuggestNewAvoidCombinationRule(
            m_stabilizePar.get(), inkSetInksNumber(m_strategy, false), item->rule,
            rulesOf<AvoidCombinationItem, TCMS::AvoidCombinationRule>(existing))
        != 0)
        return {};
    return item;
}

bool StabilizeRulesModel::validateAvoidCombinationItems(const AvoidCombinationItems& items) const
{
    return TCMS_StabilizeParValidateAvoidCombinationRules(
               m_stabilizePar.get(), rulesOf<AvoidCombinationItem, TCMS::AvoidCombinationRule>(items))
           == 0;
}

bool StabilizeRulesModel::setAvoidCombinationItems(const AvoidCombinationItems& items)
{
    return TCMS_StabilizeParSetAvoidCombinationRules(m_stabilizePar.get(),
                                                     rulesOf<AvoidCombinationItem, TCMS::AvoidCombinationRule>(items))
           == 0;
}

StabilizeRulesDialog::StabilizeRulesDialog(QWidget* parent, const boost::shared_ptr<StabilizeRulesModel>& model,
                                           bool readOnly)
    : QDialog(parent), m_model(model), m_maxNrInks(new WholeNumberSpinBox(this)),
      m_maxNrInksEnabled(new QCheckBox(translateToQString("MAXIMUM NUMBER OF INKS:"), this))
{
    setWindowTitle(translateToQString(readOnly ? "SHOW RULES" : "EDIT RULES"));
    m_maxNrInks->setObjectName(QStringLiteral("MAXIMUM NUMBER OF INKS SPIN BOX"));
    m_maxNrInksEnabled->setObjectName(QStringLiteral("MAXIMUM NUMBER OF INKS:"));
    m_maxNrInks->setRange(2, 4);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_maxNrInksEnabled);
    limitRow->addWidget(m_maxNrInks);
    limitRow->addStretch();
    const bool enabled = model && model->isMaxNrInksEnabled();
    m_maxNrInks->setEnabled(enabled);
    m_maxNrInksEnabled->setChecked(enabled);
    m_maxNrInks->setValue(model ? model->maxNrInks() : 2);
    m_dropForceRules = new DropForceStabilizeRulesWidget(this, model, readOnly);
    m_avoidRules = new AvoidStabilizeRulesWidget(this, model, readOnly);

    auto* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    buttons->addButton(translateToQString("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("OK"));
    if (!readOnly)
        buttons->addButton(translateToQString("CANCEL"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("CANCEL"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(limitRow);
    layout->addWidget(new LineWidget(this, Qt::Horizontal));
    layout->addWidget(m_dropForceRules);
    layout->addWidget(m_avoidRules);
    layout->addSpacing(15);
    layout->addWidget(buttons);
    sigfwd::connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
    sigfwd::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    sigfwd::connect(m_maxNrInksEnabled, &QCheckBox::toggled, this, [this] { onMaxNrInksToggled(); });
    m_maxNrInksEnabled->setEnabled(!readOnly);
}

StabilizeRulesDialog::~StabilizeRulesDialog() = default;

void StabilizeRulesDialog::onMaxNrInksToggled() { m_maxNrInks->setEnabled(m_maxNrInksEnabled->isChecked()); }

void StabilizeRulesDialog::accept()
{
    // A field left with a refused text holds its old number: OK tells it.
    if (firstRefusedNumberField(this))
        return;
    // Each list has shown its own warning when it refuses.
    if (!m_dropForceRules->applyRules() || !m_avoidRules->applyRules())
        return;
    if (m_model)
        m_model->setMaxNrInks(m_maxNrInksEnabled->isChecked(), m_maxNrInks->value());
    QDialog::accept();
}
