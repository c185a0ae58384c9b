// The stabilise rules of a strategy: a model over a private copy of the
// strategy's stabilise parameter block, and the dialog that shows or edits
// the limit on the number of inks in one colour build. Confirming changes
// only the copy; the caller writes it back into the strategy.
#pragma once

#include <QDialog>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

class QCheckBox;
class QSpinBox;
class StrategyModel;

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

private:
    boost::shared_ptr<StabilizeRulesModel> m_model;
    QSpinBox* m_maxNrInks;
    QCheckBox* m_maxNrInksEnabled;
};
