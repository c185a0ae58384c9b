// The "CONVERT SPOT COLORS" section of the strategy editor: a tab for the
// default conversion of spot colours and a tab for the strategy's
// exceptions, opened on the exceptions when the strategy has any.
#pragma once

#include "Strategies/StrategyEditorSection.h"

class ConversionSettingsWidget;
class ConvertSpotColorsModel;
class ExceptionsWidget;
class QTabWidget;

class SEConvertSpotColorsSection : public StrategyEditorSection
{
    Q_OBJECT
public:
    explicit SEConvertSpotColorsSection(StrategyEditorWidget* editor);
    ~SEConvertSpotColorsSection() override;

    QPixmap sectionIcon() const override;
    std::string sectionTitle() const override;
    void refresh() override;

    void onCurrentTabChanged(int index);
    void updateContextContents(bool readOnly);

    QTabWidget* tabWidget() const { return m_tabWidget; }
    ConversionSettingsWidget* conversionSettings() const { return m_conversionSettings; }
    boost::shared_ptr<ConvertSpotColorsModel> spotColorsModel() const { return m_model; }
    ExceptionsWidget* exceptions() const { return m_exceptions; }

private:
    boost::shared_ptr<ConvertSpotColorsModel> m_model;
    QTabWidget* m_tabWidget;
    ConversionSettingsWidget* m_conversionSettings;
    ExceptionsWidget* m_exceptions;
    bool m_firstActivation = true;
};
