// The convert-process-inks section of the strategy editor: which primary
// and secondary colours of the process inks the strategy keeps pure.
#pragma once

#include "Strategies/StrategyEditorSection.h"

class SEConvertCMYKSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    explicit SEConvertCMYKSection(StrategyEditorWidget* editor);
    ~SEConvertCMYKSection() override;

    QPixmap sectionIcon() const override;
    std::string sectionTitle() const override;
    void refresh() override;

    // Writes the chosen kept-pure colours into the strategy (in memory).
    void writeCleanColorsSettings();
    // Reads the strategy's kept-pure colours again.
    void reloadCleanColorsSettings();
};
