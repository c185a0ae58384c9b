// States and tool tips of a configuration's unfinished task.
#include "DigitalPresses/UnfinishedTaskIcon.h"

#include "DigitalPresses/UnfinishedPressTasks.h"

#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/InlineMeasurementSession.h"
#include "Models/InlineMeasurementSessionModel.h"
#include "View/TranslatedTexts.h"

#include <QEvent>

namespace {

// The task of a configuration with its session: key and model, and whether
// the task has a session at all.
struct TaskOfConfiguration
{
    boost::shared_ptr<IncompleteWorkRecord> record;
    bool hasSession = false;
    std::string key;
    boost::shared_ptr<InlineMeasurementSessionModel> model;
};

TaskOfConfiguration taskOf(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    TaskOfConfiguration task;
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!configuration || !store)
        return task;
    if (const auto profile = store->findIncompleteProfileRecord(configuration)) {
        task.record = profile;
        task.hasSession = true;
        task.key = profile->usingInlineSpectro ? profile->inlineSessionId : std::string();
        task.model = profile->openInlineSession();
    } else if (const auto refine = store->findRefineSpotColorsRecord(configuration)) {
        task.record = refine;
        if (const auto automatic = boost::dynamic_pointer_cast<AutomaticRefineSpotColorsRecord>(refine)) {
            task.hasSession = true;
            task.key = automatic->InlineSessionId;
            task.model = automatic->openInlineSession();
        }
    }
    return task;
}

} // namespace

int inlineSessionIconState(const std::string& key, const boost::shared_ptr<InlineMeasurementSessionModel>& model)
{
    if (model) {
        switch (model->state()) {
        case 0:
        case 1: return UnfinishedTaskIconWidget::Animation;
        case 2:
        case 5: return UnfinishedTaskIconWidget::TaskIcon;
        default: return UnfinishedTaskIconWidget::WarningIcon;
        }
    }
    if (key.empty() || isCancelledInlineSession(key))
        return UnfinishedTaskIconWidget::TaskIcon;
    return UnfinishedTaskIconWidget::WarningIcon;
}

QString inlineSessionStatusText(const std::string& key, const boost::shared_ptr<InlineMeasurementSessionModel>& model)
{
    if (model) {
        switch (model->state()) {
        case 0:
        case 1: return translateToQString("WAITING FOR MEASUREMENTS FROM THE PRESS.");
        case 2: return translateToQString("RECEIVED MEASUREMENTS FROM THE PRESS.");
        case 3:
            return translateToQString("MEASUREMENT ON THE PRESS RETURNED AN ERROR:") + QLatin1Char(' ')
                   + QString::fromStdString(model->message());
        case 4: return translateToQString("MEASUREMENT WAS CANCELLED ON THE PRESS.");
        case 5: return translateToQString("USER CANCELLED.");
        case 6: return translateToQString("AN ERROR OCCURED:") + QString::fromStdString(model->message());
        default: return QString();
        }
    }
    if (key.empty())
        return QString();
    return isCancelledInlineSession(key) ? translateToQString("USER CANCELLED.")
                                         : translateToQString("COULD NOT RESUME INLINE MEASUREMENT SESSION.");
}

int unfinishedTaskIconState(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    const TaskOfConfiguration task = taskOf(configuration);
    if (!task.record)
        return 0;
    if (!task.record->isResumable())
        return UnfinishedTaskIconWidget::DisabledTaskIcon;
    return inlineSessionIconState(task.key, task.model);
}

QString unfinishedTaskStatusDetail(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    const TaskOfConfiguration task = taskOf(configuration);
    if (!task.record)
        return QString();
    if (!task.record->isResumable())
        return translateToQString("THIS VERSION OF THE SOFTWARE DOES NOT SUPPORT RESUMING THE UNFINISHED TASK.");
    return task.hasSession ? inlineSessionStatusText(task.key, task.model) : QString();
}

QString unfinishedTaskToolTip(const boost::shared_ptr<DigitalPressCalibrationModel>& configuration, bool withTitle)
{
    const TaskOfConfiguration task = taskOf(configuration);
    if (!task.record)
        return QString();
    QString text;
    if (withTitle)
        text = translateToQString("UNFINISHED %1 TASK.").arg(QString::fromStdString(task.record->title()));
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += translateToQString("SAVED ON %1.").arg(formatRecordDateTime(task.record->creationDate(), true, 0));
    const QString detail = unfinishedTaskStatusDetail(configuration);
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return text;
}

DigitalPressUnfinishedTaskIconWidget::DigitalPressUnfinishedTaskIconWidget(QWidget* parent, bool withTitle)
    : UnfinishedTaskIconWidget(parent), m_withTitle(withTitle)
{}

DigitalPressUnfinishedTaskIconWidget::~DigitalPressUnfinishedTaskIconWidget() = default;

void DigitalPressUnfinishedTaskIconWidget::setConfiguration(
    const boost::shared_ptr<DigitalPressCalibrationModel>& configuration)
{
    m_configuration = configuration;
    update();
}

int DigitalPressUnfinishedTaskIconWidget::state() const { return unfinishedTaskIconState(m_configuration); }

bool DigitalPressUnfinishedTaskIconWidget::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        setToolTip(unfinishedTaskToolTip(m_configuration, m_withTitle));
    return UnfinishedTaskIconWidget::event(event);
}
