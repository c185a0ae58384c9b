// The sections of the strategy editor that simulate dot gain and convert
// spot colours. Here they carry their tiles; their pages show what they are
// about.
#pragma once

#include "Strategies/StrategyEditorSection.h"

class SESimulateDotGainSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    explicit SESimulateDotGainSection(StrategyEditorWidget* editor);
    ~SESimulateDotGainSection() override;
    QPixmap sectionIcon() const override;
    std::string sectionTitle() const override;
    void refresh() override;
    bool canLeave() override;
};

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
