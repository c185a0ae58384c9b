// What the select-strategy page needs of the strategy explorer: a combo box
// of strategies and the information dialog of one strategy.
#pragma once

#include <QComboBox>
#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <vector>

class StrategyModel;

class StrategyComboBox : public QComboBox
{
public:
    explicit StrategyComboBox(QWidget* parent = nullptr);
    ~StrategyComboBox() override;

    // Replaces the entries, in order; none is chosen afterwards.
    void setStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies);
    // Null without a choice.
    boost::shared_ptr<StrategyModel> currentStrategy() const;
    // False, and the choice unchanged, when the box does not hold it.
    bool setCurrentStrategy(const boost::shared_ptr<StrategyModel>& strategy);

private:
    std::vector<boost::shared_ptr<StrategyModel>> m_strategies;
};

// The strategy's name, type and profiles.
class StrategyInfoDialog : public QDialog
{
public:
    StrategyInfoDialog(const boost::shared_ptr<StrategyModel>& strategy, QWidget* parent = nullptr);
    ~StrategyInfoDialog() override;
};
