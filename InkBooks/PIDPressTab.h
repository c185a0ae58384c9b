// The PRESS page of the print-ink-book dialog: the press configuration the
// book is printed to, the colour strategies that fit it, and the job's
// print settings. Choices go into the job's record.
#pragma once

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class DigitalPressCalibrationModel;
class ElidingLabel;
class PrintInkBookData;
class QLabel;
class QPushButton;
class StrategyComboBox;
class StrategyModel;
struct PrintInkBookRequest;

class PIDPressTab : public QWidget
{
public:
    // Emitted when the chosen strategy may have changed.
    boost::signals2::signal<void()> changed;

    // Without a configuration in the request, the one of the last
    // successful print comes back ("PITPressID", "PITCMSID"), with its
    // strategy when that still prints to the configuration's profile.
    PIDPressTab(const PrintInkBookRequest& request, const boost::shared_ptr<PrintInkBookData>& data,
                QWidget* parent = nullptr);
    ~PIDPressTab() override;

    // A configuration and a strategy are chosen.
    bool isComplete() const;
    // A different configuration brings a fresh copy of its print settings.
    void setConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

    void onSelectLink();
    void onPrintSettings();
    void onStrategyChanged(const boost::shared_ptr<StrategyModel>& strategy);

    StrategyComboBox* strategyComboBox() const { return m_strategies; }
    QPushButton* printSettingsButton() const { return m_printSettings; }

private:
    void resetPrintSettings();
    void updateLabels();
    void updateStrategies();

    boost::shared_ptr<PrintInkBookData> m_data;
    QLabel* m_link;
    QLabel* m_pressIcon;
    ElidingLabel* m_pressName;
    ElidingLabel* m_substrate;
    ElidingLabel* m_inkSet;
    ElidingLabel* m_profile;
    StrategyComboBox* m_strategies;
    QPushButton* m_printSettings;
    boost::signals2::scoped_connection m_strategyConnection;
    bool m_filling = false;
};
