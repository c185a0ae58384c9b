// The two choosers that pair a colour strategy with a digital-press
// configuration: a configuration for a strategy (or for a command's own
// filter), and a strategy for a configuration. Both mark where the
// configuration and the strategy's profile disagree on substrate, ink type
// or screening; the matching itself ignores those.
#pragma once

#include "View/SelectAssociateColorObjectDialog.h"

#include <QVariant>

#include <boost/shared_ptr.hpp>

#include <string>

class DigitalPressCalibrationModel;
class QModelIndex;
class StrategyModel;

class SelectCalibrationDialog : public SelectAssociateColorObjectDialog
{
public:
    // mode 1: the configuration is chosen to print on, so one without a
    // profile cannot be chosen.
    SelectCalibrationDialog(const boost::shared_ptr<StrategyModel>& strategy, bool hideFilterOption, int mode,
                            QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    // A command's own filter; the check box shows only with a filter text.
    SelectCalibrationDialog(const Filter& filter, bool hideFilterOption, int mode, QWidget* parent,
                            Qt::WindowFlags flags, const QString& filterText, const QString& noMatchText);
    ~SelectCalibrationDialog() override;

    const boost::shared_ptr<StrategyModel>& strategy() const { return m_strategy; }
    int mode() const { return m_mode; }

private:
    void setUp();

    boost::shared_ptr<StrategyModel> m_strategy;
    int m_mode;
};

class SelectStrategyForCalibrationDialog : public SelectAssociateColorObjectDialog
{
public:
    SelectStrategyForCalibrationDialog(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                       bool hideFilterOption, QWidget* parent,
                                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~SelectStrategyForCalibrationDialog() override;

private:
    boost::shared_ptr<DigitalPressCalibrationModel> m_configuration;
};

// Null when cancelled or when the selection is no configuration.
boost::shared_ptr<DigitalPressCalibrationModel> selectCalibration(SelectCalibrationDialog& dialog);
boost::shared_ptr<StrategyModel> selectStrategyForCalibration(SelectStrategyForCalibrationDialog& dialog);

// The matching rule: a digital strategy whose effective profile is the
// configuration's profile and whose ink set lies within the configuration's.
bool configurationMatchesStrategy(const boost::shared_ptr<StrategyModel>& strategy,
                                  const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
bool strategyMatchesConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                  const boost::shared_ptr<StrategyModel>& strategy);
// The matching configuration to preselect, a current one first; null when
// none matches.
boost::shared_ptr<DigitalPressCalibrationModel>
preferredConfigurationForStrategy(const boost::shared_ptr<StrategyModel>& strategy);
// The first matching strategy in collection order; null when none.
boost::shared_ptr<StrategyModel>
preferredStrategyForConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);

// The compared properties of a configuration and a profile.
enum class ProfileProperty {
    Substrate,
    InkType,
    Screening
};
// Both present, the strategy has an effective profile, and the stored values
// are not byte-equal.
bool profilePropertyDiffers(const boost::shared_ptr<StrategyModel>& strategy,
                            const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                            ProfileProperty property);
// The warning icon and a tip on a difference, else the empty icon; other
// roles are left to the column.
QVariant profileMismatchColumnData(const boost::shared_ptr<StrategyModel>& strategy, ProfileProperty property,
                                   const QModelIndex& index, int role);
// True on any difference; text (when given) gets one line per difference in
// the order substrate, screening, ink type.
bool strategyProfileMismatchText(const boost::shared_ptr<StrategyModel>& strategy,
                                 const boost::shared_ptr<DigitalPressCalibrationModel>& configuration, QString* text);
QVariant strategyMismatchColumnData(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration,
                                    const QModelIndex& index, int role);
