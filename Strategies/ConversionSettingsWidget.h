// The shared state of the convert-spot-colours section and its
// "CONVERSION SETTINGS" tab: the CMYK policy with its tolerance, the option
// of each spot-colour library and the stabilisation of colour builds, read
// whenever the tab is shown and written into the strategy at once.
#pragma once

#include <QMetaObject>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StrategyEditorModel;
class StrategyModel;

// What the section's tabs share.
class ConvertSpotColorsModel
{
public:
    explicit ConvertSpotColorsModel(const boost::shared_ptr<StrategyEditorModel>& editorModel);
    ~ConvertSpotColorsModel();
    ConvertSpotColorsModel(const ConvertSpotColorsModel&) = delete;
    ConvertSpotColorsModel& operator=(const ConvertSpotColorsModel&) = delete;

    boost::shared_ptr<StrategyModel> strategy() const;

    const boost::shared_ptr<StrategyEditorModel> editorModel;
    // The colour-difference formula of the exceptions' delta E.
    int deltaEFormula = 0;
};

class ConversionSettingsWidget : public QWidget
{
public:
    ConversionSettingsWidget(QWidget* parent, const boost::shared_ptr<StrategyEditorModel>& editorModel,
                             const boost::shared_ptr<ConvertSpotColorsModel>& model);
    ~ConversionSettingsWidget() override;

    // Fills every control from the strategy without writing anything back.
    void reload();
    void connectControls();
    void disconnectControls();
    void loadOutputChannels();
    void loadStabilizeSettings();
    void loadPantoneCoatedOptions();
    void loadPantoneGoeOptions();

    void onOutputChannelsChanged(int index);
    void onToleranceEdited();
    void onStabilizeToggled(int state);
    void onPantoneCoatedOptionChanged(int index);
    void onPantoneGoeOptionChanged(int index);
    // Runs the rules dialog; writes the rules back when they changed.
    void onRulesClicked();

    QComboBox* outputChannels() const { return m_outputChannels; }
    QLineEdit* tolerance() const { return m_tolerance; }
    QCheckBox* stabilize() const { return m_stabilize; }
    QPushButton* rulesButton() const { return m_rulesButton; }
    QComboBox* pantoneCoated() const { return m_pantoneCoated; }
    QComboBox* pantoneGoe() const { return m_pantoneGoe; }
    QLabel* exceptionsNote() const { return m_exceptionsNote; }

private:
    void loadPantoneOptions(QComboBox* box, const char* library);
    void strategyWritten();

    boost::shared_ptr<StrategyEditorModel> m_editorModel;
    boost::shared_ptr<ConvertSpotColorsModel> m_model;
    QComboBox* m_outputChannels;
    QLineEdit* m_tolerance;
    QCheckBox* m_stabilize;
    QPushButton* m_rulesButton;
    QComboBox* m_pantoneCoated;
    QComboBox* m_pantoneGoe;
    QLabel* m_exceptionsNote;
    std::vector<QMetaObject::Connection> m_connections;
};
