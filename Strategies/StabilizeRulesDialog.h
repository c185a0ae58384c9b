// The stabilise rules of a strategy: a model over a private copy of the
// strategy's stabilise parameter block, and the dialog that shows or edits
// the limit on the number of inks in one colour build. Confirming changes
// only the copy; the caller writes it back into the strategy.
#pragma once

#include "Imported/HueCoreShared/StrategyInks.h"
#include "Widgets/ItemLists.h"

#include <QDialog>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class AvoidStabilizeRulesWidget;
class DropForceStabilizeRulesWidget;
class QCheckBox;
class QSpinBox;
class StabilizeRulesModel;
class StrategyModel;

// One drop/force-to-solid rule of a rules list.
class DropForceItem : public ItemModel
{
public:
    DropForceItem(const boost::shared_ptr<StabilizeRulesModel>& model, const TCMS::DropForceRule& rule);
    ~DropForceItem() override;
    DropForceItem& operator=(const DropForceItem& other) = default;

    std::string inkName() const;
    // Leaves the rule as it is for a name that matches no ink.
    bool setInkFromName(const std::string& name);

    boost::shared_ptr<StabilizeRulesModel> model;
    TCMS::DropForceRule rule;
};

// One avoid-combination rule of a rules list.
class AvoidCombinationItem : public ItemModel
{
public:
    AvoidCombinationItem(const boost::shared_ptr<StabilizeRulesModel>& model, const TCMS::AvoidCombinationRule& rule);
    ~AvoidCombinationItem() override;
    AvoidCombinationItem& operator=(const AvoidCombinationItem& other) = default;

    boost::shared_ptr<StabilizeRulesModel> model;
    TCMS::AvoidCombinationRule rule;
};

using DropForceItems = std::vector<boost::shared_ptr<DropForceItem>>;
using AvoidCombinationItems = std::vector<boost::shared_ptr<AvoidCombinationItem>>;

class StabilizeRulesModel : public boost::enable_shared_from_this<StabilizeRulesModel>
{
public:
    ~StabilizeRulesModel();
    boost::shared_ptr<StrategyModel> strategy() const { return m_strategy; }
    // The private block; null when the strategy has none.
    void* stabilizePar() const { return m_stabilizePar.get(); }
    bool isMaxNrInksEnabled() const;
    int maxNrInks() const;
    bool setMaxNrInks(bool enabled, int maxNrInks);

    // The translated names of the ink set's inks, then "OTHER INKS".
    std::vector<std::string> inkNames() const;
    bool inkFromName(const std::string& name, int& inkKind, TCMS::InkSetInk& ink) const;
    std::string inkName(int inkKind, const TCMS::InkSetInk& ink) const;
    // The ink set's inks, and those the strategy has not switched off.
    std::vector<TCMS::InkSetInk> inkSetInks() const;
    std::vector<TCMS::InkSetInk> enabledInkSetInks() const;

    DropForceItems dropForceItems();
    boost::shared_ptr<DropForceItem> suggestDropForceItem(const DropForceItems& existing);
    bool validateDropForceItems(const DropForceItems& items) const;
    bool setDropForceItems(const DropForceItems& items);
    AvoidCombinationItems avoidCombinationItems();
    boost::shared_ptr<AvoidCombinationItem> suggestAvoidCombinationItem(const AvoidCombinationItems& existing);
    bool validateAvoidCombinationItems(const AvoidCombinationItems& items) const;
    bool setAvoidCombinationItems(const AvoidCombinationItems& items);

private:
    friend boost::shared_ptr<StabilizeRulesModel> makeStabilizeRulesModel(const boost::shared_ptr<StrategyModel>&);
    explicit StabilizeRulesModel(const boost::shared_ptr<StrategyModel>& strategy);
    // Enabled and limit as the block holds them; on and 2 when it cannot say.
    void readMaxNrInks(bool& enabled, int& maxNrInks) const;

    boost::shared_ptr<StrategyModel> m_strategy;
    boost::shared_ptr<void> m_stabilizePar;
};

boost::shared_ptr<StabilizeRulesModel> makeStabilizeRulesModel(const boost::shared_ptr<StrategyModel>& strategy);

class StabilizeRulesDialog : public QDialog
{
public:
    StabilizeRulesDialog(QWidget* parent, const boost::shared_ptr<StabilizeRulesModel>& model, bool readOnly);
    ~StabilizeRulesDialog() override;

    // Writes the ink limit into the model, then ends the dialog.
    void accept() override;
    void onMaxNrInksToggled();
    boost::shared_ptr<StabilizeRulesModel> rulesModel() const { return m_model; }
    QSpinBox* maxNrInksSpinBox() const { return m_maxNrInks; }
    QCheckBox* maxNrInksCheckBox() const { return m_maxNrInksEnabled; }
    DropForceStabilizeRulesWidget* dropForceRules() const { return m_dropForceRules; }
    AvoidStabilizeRulesWidget* avoidRules() const { return m_avoidRules; }

private:
    boost::shared_ptr<StabilizeRulesModel> m_model;
    QSpinBox* m_maxNrInks;
    QCheckBox* m_maxNrInksEnabled;
    DropForceStabilizeRulesWidget* m_dropForceRules = nullptr;
    AvoidStabilizeRulesWidget* m_avoidRules = nullptr;
};
