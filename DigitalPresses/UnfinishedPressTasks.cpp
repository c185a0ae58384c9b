// Unfinished tasks of press configurations and the small helpers that the
// digital-press screens share.
#include "DigitalPresses/UnfinishedPressTasks.h"

#include "DigitalPresses/InlineMeasurementSessions.h"

#include "AppServices/LogStreams.h"
#include "IncompleteWork/IncompleteProfileRecord.h"
#include "IncompleteWork/IncompleteWorkModel.h"
#include "IncompleteWork/InlineMeasurementSessionRecord.h"
#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "InkLimitations/InkLimitationAssignDialog.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Preferences/SpectroPreferences.h"
#include "View/ActionLock.h"
#include "View/LengthUnit.h"
#include "View/TranslatedTexts.h"

#include <QAction>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <functional>

namespace {

// What the removals need of a task's inline session.
struct TaskSession
{
    bool hasSession = false;
    std::string key;
    // The press still owes the measurements.
    std::function<bool()> owed;
};

TaskSession sessionOfProfile(const IncompleteProfileRecord& record)
{
    TaskSession s;
    s.hasSession = true;
    s.key = record.usingInlineSpectro ? record.inlineSessionId : std::string();
    s.owed = [&record] { return record.isInlineSessionWaiting(); };
    return s;
}

TaskSession sessionOfRefineTask(const RefineSpotColorsRecord& record)
{
    TaskSession s;
    const auto* automatic = dynamic_cast<const AutomaticRefineSpotColorsRecord*>(&record);
    if (!automatic)
        return s;
    s.hasSession = true;
    s.key = automatic->InlineSessionId;
    s.owed = [automatic] { return automatic->isInlineSessionWaiting(); };
    return s;
}

QString cancelOrderParagraph()
{
    return translateToQString("A CANCEL ORDER WILL BE SENT TO THE DFE.\nIF THE JOB IS ALREADY ON THE PRESS IT CAN "
                              "ONLY BE CANCELLED BY A MANUAL OPERATION AT THE PRESS.");
}

void notifyConfiguration(const DigitalPressCalibrationPtr& configuration)
{
    configuration->notifyChanged();
    if (const auto press = configuration->press())
        press->notifyChanged();
}

// The questions of a removal; false when the user declined. The task's
// running session, when it is open and not blocked, goes into running.
bool askAboutTask(QWidget* parent, int mode, const boost::shared_ptr<IncompleteWorkRecord>& record,
                  const TaskSession& session, const char* question, PressInlineMeasurementSessionPtr& running)
{
    if (mode == AskFirst) {
        QString text = translateToQString(question);
        if (session.hasSession && session.owed())
            text += QStringLiteral("\n\n") + cancelOrderParagraph();
        text += QStringLiteral("\n\n") + translateToQString("DO YOU WANT TO CONTINUE?");
        // Deleting saved work is proposed only when asked for.
        if (QMessageBox::warning(parent, translateToQString("WARNING"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
            != QMessageBox::Yes)
            return false;
    }
    if (session.hasSession && !session.key.empty() && !isInlineMeasurementSessionBlocked(session.key)) {
        if (const auto control = inlineMeasurementSessionSignal().findSession(session.key)) {
            if (mode == ConfirmRunningMeasurement && !confirmInlineSessionRemoval(parent, control, record))
                return false;
            running = control;
        }
    }
    return true;
}

int removeTask(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode,
               const boost::shared_ptr<IncompleteWorkRecord>& record, const TaskSession& session, const char* question,
               const std::function<void()>& removeFromStore)
{
    PressInlineMeasurementSessionPtr running;
    if (!askAboutTask(parent, mode, record, session, question, running))
        return UnfinishedTaskKept;
    // Asked again: the state may have changed while a box was open.
    if (running && session.owed())
        running->sendCancelOrder();
    try {
        removeFromStore();
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
        return UnfinishedTaskRemovalFailed;
    }
    notifyConfiguration(configuration);
    return UnfinishedTaskRemoved;
}

void showTaskOnAction(ActionLock* lock, const boost::shared_ptr<IncompleteWorkRecord>& record, const char* tool,
                      const char* line)
{
    if (!lock || !record)
        return;
    const QPixmap badge(record->isResumable() ? QStringLiteral(":/UnfinishedTaskIcon_NoGlow.png")
                                              : QStringLiteral(":/UnfinishedTaskIcon_NoGlow_Disabled.png"));
    lock->setIcon(composeUnfinishedTaskIcon(QPixmap(QString::fromLatin1(tool)), badge));
    const QString toolTip = lock->action() ? lock->action()->toolTip() : QString();
    lock->setToolTip(toolTip + QLatin1Char('\n') + translateToQString(line));
}

} // namespace

boost::shared_ptr<IncompleteWorkRecord> unfinishedTaskOfConfiguration(const DigitalPressCalibrationPtr& configuration)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!configuration || !store)
        return {};
    if (auto profile = store->findIncompleteProfileRecord(configuration))
        return profile;
    return store->findRefineSpotColorsRecord(configuration);
}

int removeUnfinishedTask(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!configuration || !store)
        return UnfinishedTaskRemoved;
    if (store->findIncompleteProfileRecord(configuration))
        return removeUnfinishedProfile(parent, configuration, mode);
    if (store->findRefineSpotColorsRecord(configuration))
        return removeUnfinishedRefineSession(parent, configuration, mode);
    return UnfinishedTaskRemoved;
}

int removeUnfinishedProfile(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto record = configuration && store ? store->findIncompleteProfileRecord(configuration)
                                               : boost::shared_ptr<IncompleteProfileRecord>();
    if (!record)
        return UnfinishedTaskRemoved;
    return removeTask(parent, configuration, mode, record, sessionOfProfile(*record),
                      "THIS WILL DELETE THE UNFINISHED PROFILE YOU HAVE SAVED FOR THIS CONFIGURATION.",
                      [&] { store->removeIncompleteProfileRecord(configuration); });
}

int removeUnfinishedRefineSession(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    const auto record = configuration && store ? store->findRefineSpotColorsRecord(configuration)
                                               : boost::shared_ptr<RefineSpotColorsRecord>();
    if (!record)
        return UnfinishedTaskRemoved;
    return removeTask(parent, configuration, mode, record, sessionOfRefineTask(*record),
                      "THIS WILL DELETE THE REFINE SPOT COLORS SESSION YOU HAVE SAVED FOR THIS CONFIGURATION.",
                      [&] { store->removeRefineSpotColorsRecord(configuration); });
}

bool askToReplaceUnfinishedTask(QWidget* parent, const DigitalPressCalibrationPtr& configuration, int mode,
                                UnfinishedTaskReplacement& replacement)
{
    replacement = UnfinishedTaskReplacement();
    replacement.configuration = configuration;
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!configuration || !store)
        return true;
    const auto profile = store->findIncompleteProfileRecord(configuration);
    const auto refine = store->findRefineSpotColorsRecord(configuration);
    if (profile)
        replacement.earlier.push_back(profile);
    if (refine)
        replacement.earlier.push_back(refine);
    // The task removeUnfinishedTask would remove is the one asked about.
    PressInlineMeasurementSessionPtr running;
    TaskSession session;
    bool go = true;
    if (profile) {
        session = sessionOfProfile(*profile);
        go = askAboutTask(parent, mode, profile, session,
                          "THIS WILL DELETE THE UNFINISHED PROFILE YOU HAVE SAVED FOR THIS CONFIGURATION.", running);
    } else if (refine) {
        session = sessionOfRefineTask(*refine);
        go = askAboutTask(parent, mode, refine, session,
                          "THIS WILL DELETE THE REFINE SPOT COLORS SESSION YOU HAVE SAVED FOR THIS CONFIGURATION.",
                          running);
    }
    if (!go) {
        replacement = UnfinishedTaskReplacement();
        return false;
    }
    // Asked after the boxes: nothing runs between here and the save.
    if (running && session.owed())
        replacement.cancelOrderTo = running;
    return true;
}

void completeUnfinishedTaskReplacement(const UnfinishedTaskReplacement& replacement)
{
    if (replacement.cancelOrderTo)
        replacement.cancelOrderTo->sendCancelOrder();
    IncompleteWorkModel* store = incompleteWorkModel();
    if (store) {
        // The store replaced one earlier task; a configuration that had
        // two loses the other one now, as the removal of both would.
        const auto listed = store->records();
        for (const auto& record : replacement.earlier) {
            if (std::find(listed.begin(), listed.end(), record) == listed.end())
                continue;
            try {
                store->removeRecord(record);
            } catch (const std::exception& e) {
                logErrorStream() << e.what() << '\n';
            }
        }
    }
    if (replacement.configuration && !replacement.earlier.empty())
        notifyConfiguration(replacement.configuration);
}

bool confirmInlineSessionRemoval(QWidget* parent, const boost::shared_ptr<PressInlineMeasurementSession>& session,
                                 const boost::shared_ptr<IncompleteWorkRecord>& record)
{
    if (!session)
        return true;
    const int state = session->state();
    QString status;
    switch (state) {
    case 1: status = translateToQString("WAITING FOR MEASUREMENTS FROM THE PRESS."); break;
    case 2: status = translateToQString("RECEIVED MEASUREMENTS FROM THE PRESS."); break;
    case 3:
        status = translateToQString("MEASUREMENT ON THE PRESS RETURNED AN ERROR:") + QLatin1Char(' ')
                 + QString::fromStdString(session->statusText());
        break;
    case 4: status = translateToQString("MEASUREMENT WAS CANCELLED ON THE PRESS."); break;
    default: break;
    }
    QString message;
    if (record && !status.isEmpty()) {
        message =
            translateToQString("THE UNFINISHED %1 TASK, SAVED ON %2 WILL BE DELETED.")
                .arg(QString::fromStdString(record->title()), formatRecordDateTime(record->creationDate(), true, 0))
            + QLatin1Char(' ') + translateToQString("THE CURRENT STATE OF THE INLINE MEASUREMENT IS:")
            + QLatin1Char(' ') + status + QStringLiteral("\n\n");
    }
    if (state == 1)
        message += cancelOrderParagraph() + QStringLiteral("\n\n");
    if (message.isEmpty())
        return true;
    message += translateToQString("DO YOU WANT TO CONTINUE?");
    // Closing the box goes on, as its default does.
    return QMessageBox::question(parent, translateToQString("MESSAGE"), message, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
           != QMessageBox::No;
}

void showUnfinishedRefineTaskOnAction(ActionLock* lock, const DigitalPressCalibrationPtr& configuration)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!lock || !configuration || !store)
        return;
    showTaskOnAction(lock, store->findRefineSpotColorsRecord(configuration), ":/RefineSpotColorsToolIcon.png",
                     "UNFINISHED REFINE SPOT COLORS TASK.");
}

void showUnfinishedProfileOnAction(ActionLock* lock, const DigitalPressCalibrationPtr& configuration)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (!lock || !configuration || !store)
        return;
    showTaskOnAction(lock, store->findIncompleteProfileRecord(configuration), ":/ToolIconCalibrate.png",
                     "UNFINISHED PROFILE.");
}

QIcon composeUnfinishedTaskIcon(const QPixmap& tool, const QPixmap& badge)
{
    QPixmap picture = tool;
    if (!picture.isNull() && !badge.isNull()) {
        // Positions are in device-independent pixels, so a badge of a
        // high-resolution tool picture keeps its corner.
        const qreal ratio = picture.devicePixelRatio();
        QPixmap scaledBadge = badge;
        scaledBadge.setDevicePixelRatio(ratio);
        QPainter painter(&picture);
        const qreal toolWidth = picture.width() / ratio;
        const qreal badgeWidth = scaledBadge.width() / ratio;
        painter.drawPixmap(QPointF(toolWidth - badgeWidth, 0), scaledBadge);
    }
    return QIcon(picture);
}

bool isCancelledInlineSession(const std::string& key)
{
    IncompleteWorkModel* store = incompleteWorkModel();
    if (key.empty() || !store)
        return false;
    const auto record = store->findInlineMeasurementSessionRecord(key, true);
    return record && record->userCancelled;
}

QString formatPrintDimensions(const std::pair<double, double>& millimetres)
{
    const LengthFormatter formatter(LengthMillimeters, 0);
    return formatter.formatNumber(millimetres.first) + QStringLiteral(" X ")
           + formatter.formatWithUnit(millimetres.second);
}

QString configurationSetUpText(const DigitalPressCalibrationPtr& configuration)
{
    const Keywords::DateTime date = configuration ? configuration->lastCalibrationDate() : Keywords::DateTime();
    return date.isNull() ? translateToQString("NOT SET UP YET") : formatRecordDateTime(date, false, 0);
}

QString lastProfileUpdateText(const DigitalPressCalibrationPtr& configuration)
{
    const Keywords::DateTime date = configuration ? configuration->lastCalibrationDate() : Keywords::DateTime();
    if (date.isNull())
        return QString();
    return translateReplacingToQString("LAST PROFILE UPDATE ON %s",
                                       Placeholder("%s", formatRecordDateTime(date, false, 0).toStdString()),
                                       std::string());
}

bool anyPressSupportsInkLimitation()
{
    const auto& database = colorObjectDatabaseModel();
    const auto presses = database ? database->digitalPresses() : boost::shared_ptr<DigitalPressesModel>();
    if (!presses)
        return false;
    const int count = presses->childCount();
    for (int i = 0; i < count; ++i) {
        const auto press = presses->press(i);
        if (press && press->supportsInkLimitation())
            return true;
    }
    return false;
}

int assignInkLimitationToConfiguration(QWidget* parent, const DigitalPressCalibrationPtr& configuration)
{
    return configuration ? execInkLimitationAssignDialog(parent, configuration) : int(QDialog::Rejected);
}

void removeInkLimitationFromConfiguration(QWidget* parent, const DigitalPressCalibrationPtr& configuration)
{
    if (!configuration)
        return;
    QMessageBox box(QMessageBox::Question, translateToQString("MESSAGE"),
                    translateToQString("ARE YOU SURE YOU WANT TO REMOVE THE INK LIMITATION FROM THE SELECTED DIGITAL "
                                       "PRESS CONFIGURATION?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes)
        return;
    try {
        configuration->setInkLimitationName(std::string());
        notifyConfiguration(configuration);
    } catch (const std::exception& e) {
        QMessageBox::warning(parent, translateToQString("MESSAGE"),
                             translateToQString("COULD NOT REMOVE INK LIMITATION.") + QLatin1Char(' ')
                                 + QString::fromStdString(e.what()),
                             QMessageBox::Ok);
    }
}

bool askSimulateInlineSpectro(QWidget* parent)
{
    SpectroPreferences* preferences = SpectroPreferences::instance();
    if (!preferences || !preferences->useDummySpectro())
        return false;
    QMessageBox box(QMessageBox::NoIcon, translateToQString("MESSAGE"),
                    translateToQString("THE DUMMY SPECTROPHOTOMETER IS SELECTED, DO YOU WANT SIMULATE THE INLINE "
                                       "SPECTROPHOTOMETER?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}
