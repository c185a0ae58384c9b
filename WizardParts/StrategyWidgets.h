// The strategy combo box and the strategy information dialog. They live
// below the strategy module because the shared wizard pages offer them too.
#pragma once

#include "View/ColorObjectComboBox.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <vector>

class QLabel;
class QPushButton;
class StrategyModel;

class StrategyComboBox : public ColorObjectComboBox
{
public:
    // Emitted after every change of the current entry, with the current
    // strategy (null when there is none).
    boost::signals2::signal<void(const boost::shared_ptr<StrategyModel>&)> strategyChanged;

    // Lists the strategies of the colour-object database until the caller
    // gives its own list.
    explicit StrategyComboBox(QWidget* parent = nullptr);
    ~StrategyComboBox() override;

    // Lists exactly these strategies, in this order.
    void setStrategies(const std::vector<boost::shared_ptr<StrategyModel>>& strategies);
    // Null without a current entry.
    boost::shared_ptr<StrategyModel> currentStrategy() const;
    // False, and the current entry unchanged, when no entry is the same object.
    bool setCurrentStrategy(boost::shared_ptr<StrategyModel> strategy);

protected:
    void onCurrentColorObjectChanged() override;
};

// Read-only summary of one strategy: name, kind, ink set and profiles.
class StrategyInfoDialog : public QDialog
{
public:
    StrategyInfoDialog(const boost::shared_ptr<StrategyModel>& strategy, QWidget* parent = nullptr,
                       Qt::WindowFlags flags = {});
    ~StrategyInfoDialog() override;

private:
    void setStrategy(const boost::shared_ptr<StrategyModel>& strategy);

    boost::shared_ptr<StrategyModel> m_strategy;
    QLabel* m_nameLabel;
    QLabel* m_kindLabel;
    QLabel* m_inkSetLabel;
    QLabel* m_sourceProfileLabel;
    QLabel* m_destinationProfileLabel;
    QPushButton* m_okButton;
};
