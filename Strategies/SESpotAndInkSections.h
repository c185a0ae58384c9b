// The section of the strategy editor that converts spot colours. Here it
// carries its tile; its page shows the strategy's exception inks.
#pragma once

#include "Strategies/StrategyEditorSection.h"

class SEConvertSpotColorsSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    explicit SEConvertSpotColorsSection(StrategyEditorWidget* editor);
    ~SEConvertSpotColorsSection() override;
    QPixmap sectionIcon() const override;
    std::string sectionTitle() const override;
    void refresh() override;
};
