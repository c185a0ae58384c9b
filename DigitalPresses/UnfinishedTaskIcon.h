// The icon of a configuration's unfinished task and how its inline
// measurement stands, with the tool tip that names the task, its date and
// what the press last reported; as a widget and as the functions the
// configuration lists use.
#pragma once

#include "View/UnfinishedTaskIconWidget.h"

#include <boost/shared_ptr.hpp>

#include <QString>

#include <string>

class DigitalPressCalibrationModel;
class InlineMeasurementSessionModel;

int unfinishedTaskIconState(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
QString unfinishedTaskToolTip(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration, bool withTitle);
QString unfinishedTaskStatusDetail(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
int inlineSessionIconState(const std::string& key, const boost::shared_ptr<InlineMeasurementSessionModel>& model);
QString inlineSessionStatusText(const std::string& key, const boost::shared_ptr<InlineMeasurementSessionModel>& model);

class DigitalPressUnfinishedTaskIconWidget : public UnfinishedTaskIconWidget
{
public:
    DigitalPressUnfinishedTaskIconWidget(QWidget* parent, bool withTitle);
    ~DigitalPressUnfinishedTaskIconWidget() override;

    void setConfiguration(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration);
    boost::shared_ptr<DigitalPressCalibrationModel> configuration() const { return m_configuration; }
    // Asked again at every paint.
    int state() const override;

protected:
    bool event(QEvent* event) override;

private:
    boost::shared_ptr<DigitalPressCalibrationModel> m_configuration;
    const bool m_withTitle;
};
