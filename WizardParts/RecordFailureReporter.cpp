/*
 * Turns failed record writes into log lines and warning boxes on a wizard. Both public report
 * calls go through tell, which logs first, then drops a cause already in m_causes unless the user
 * asked for the write. What is left is added to m_told and is either shown at once or queued in
 * m_pending. The event filter sees the wizard's Show event and has the queue emptied from a zero
 * timer, once that event is through.
 */
#include "WizardParts/RecordFailureReporter.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PostedCalls.h"
#include "IncompleteWork/RecordWriteError.h"
#include "View/TranslatedTexts.h"

#include <QEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstring>

QString recordFailureText(const std::exception& error, bool translate)
{
    // Both places are filled by one arg call, so a folder name that itself contains "%2" stays as
    // it is.
    if (const auto* write = dynamic_cast<const RecordWriteError*>(&error))
        return translateToQString("THE FOLDER %1 CANNOT BE WRITTEN (%2).")
            .arg(QString::fromStdString(write->folder()), QString::fromLocal8Bit(std::strerror(write->systemError())));
    return translate ? translateToQString(error.what()) : QString::fromUtf8(error.what());
}

QString withRecordWriteProblem(const QString& text, const std::exception& error)
{
    if (!dynamic_cast<const RecordWriteError*>(&error))
        return text;
    // The false has no effect here, since a RecordWriteError never reaches the branch that reads
    // it.
    return text + QLatin1Char(' ') + recordFailureText(error, false);
}

RecordFailureReporter::RecordFailureReporter(QWidget* wizard, const char* consequenceKey)
    : QObject(wizard), m_wizard(wizard), m_consequenceKey(QString::fromLatin1(consequenceKey ? consequenceKey : ""))
{
    if (wizard)
        wizard->installEventFilter(this);
}

RecordFailureReporter::~RecordFailureReporter() = default;

void RecordFailureReporter::report(const std::exception& error, const char* key, bool translate)
{
    tell(error, key, translate, false);
}

void RecordFailureReporter::reportAsked(const std::exception& error, const char* key, bool translate)
{
    tell(error, key, translate, true);
}

void RecordFailureReporter::tell(const std::exception& error, const char* key, bool translate, bool always)
{
    const auto* write = dynamic_cast<const RecordWriteError*>(&error);
    logErrorStream() << "The run's record could not be written: " << error.what()
                     << (write ? " (" + write->file() + ")" : std::string()) << '\n';
    // Folder "/runs" with error 28 gives "/runs", a line break and "28", so two files failing
    // alike in one folder are one cause.
    const std::string cause = write ? write->folder() + '\n' + std::to_string(write->systemError()) : error.what();
    // The insert comes first, so a failure told on request also silences later automatic reports
    // of its cause.
    if (!m_causes.insert(cause).second && !always)
        return;
    QString failure = recordFailureText(error, translate);
    if (write && !m_consequenceKey.isEmpty())
        failure += QLatin1Char(' ') + translateToQString(m_consequenceKey.toLatin1().constData());
    const QString text = translateReplacingToQString(key, {"%1", failure.toStdString()}, std::string());
    m_told << text;
    if (m_wizard && m_wizard->isVisible())
        show(text);
    else
        m_pending << text;
}

void RecordFailureReporter::show(const QString& text)
{
    QMessageBox::warning(m_wizard, translateToQString("MESSAGE"), text, QMessageBox::Ok);
}

void RecordFailureReporter::showPending()
{
    // Visibility is checked before each box, because a box runs its own event loop in which the
    // wizard can be hidden. A message leaves the queue before its box opens, so a nested call
    // cannot show it twice.
    while (!m_pending.isEmpty() && m_wizard && m_wizard->isVisible())
        show(m_pending.takeFirst());
}

bool RecordFailureReporter::eventFilter(QObject* watched, QEvent* event)
{
    // The wizard's first page is set up before the wizard is on the screen:
    // its box waits until the wizard is there to stand on.
    if (watched == m_wizard && event->type() == QEvent::Show && !m_pending.isEmpty())
        sigfwd::singleShot(0, this, [this] { showPending(); });
    return QObject::eventFilter(watched, event);
}
