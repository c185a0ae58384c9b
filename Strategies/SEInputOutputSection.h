// The input/output section of the strategy editor: the strategy's input
// and output profiles and the inks it prints with. Shown by the header as
// the two end tiles.
#pragma once

#include "Strategies/StrategyEditorSection.h"

class HyperLink;
class QLabel;

class SEInputOutputSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    explicit SEInputOutputSection(StrategyEditorWidget* editor);
    ~SEInputOutputSection() override;

    bool isInputOutput() const override;
    std::string sectionTitle() const override;
    void refresh() override;

    // Lets the user switch output channels off and on, and applies the
    // choice to the strategy on a worker thread.
    void onTurnOffChannels();
    HyperLink* turnOffLink() const { return m_turnOffLink; }

private:
    QLabel* m_inputProfileLabel;
    QLabel* m_outputProfileLabel;
    QLabel* m_outputInksLabel;
    HyperLink* m_turnOffLink;
};
