// "SELECT OUTPUT CHANNELS": switches output channels of a strategy off or
// on. The first three channels always print; channel 3 is black, and the
// channels after it print only while black does. A strategy without its
// black channel is one for the black-free EPM mode of digital presses. The
// dialog only reports the choice; the caller applies it.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <set>
#include <vector>

class InkModel;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class StrategyModel;
class WarningWidget;

class InkSetDisablerDialog : public QDialog
{
public:
    using InkSet = std::set<boost::shared_ptr<InkModel>>;

    InkSetDisablerDialog(const boost::shared_ptr<StrategyModel>& strategy, QWidget* parent = nullptr);
    ~InkSetDisablerDialog() override;

    // Asks about exceptions before it closes.
    void accept() override;

    void onChannelToggled(int channel);
    void updateEpmInfo();
    // The inks of the unchecked boxes from black on.
    InkSet collectSwitchedOffInks() const;
    // Read after an accepted run.
    InkSet switchedOffInks() const { return m_offInks; }
    bool recalculateExceptions() const { return m_recalculate; }

    const std::vector<QCheckBox*>& channelCheckBoxes() const { return m_channelCheckBoxes; }
    QLabel* epmInfoLabel() const { return m_epmInfoLabel; }
    WarningWidget* epmWarning() const { return m_epmWarning; }

private:
    // True when the user chose the accept-role button.
    bool ask(const QString& text, const char* rejectKey, const char* acceptKey);
    bool isChecked(std::size_t channel) const;

    std::vector<QCheckBox*> m_channelCheckBoxes;
    boost::shared_ptr<StrategyModel> m_strategy;
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_cancelButton;
    QPushButton* m_okButton;
    QLabel* m_epmInfoLabel;
    WarningWidget* m_epmWarning;
    InkSet m_offInks;
    bool m_recalculate = false;
    bool m_updating = true;
};
