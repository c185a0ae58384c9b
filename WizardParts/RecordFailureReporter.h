// Tells the user, on the wizard, that a run's record could not be written:
// in which folder, why, and what the run loses by it. A wizard writes its
// record after nearly every step, so one full or read-only folder would
// fail every write: each cause (folder and reason, or the failure's text)
// of the writes the run makes by itself is told once per run and the rest
// goes to the log. A write the user asked for (save and quit, leaving the
// run) is told whenever it fails: nothing else would say that it did. A
// failure met while the wizard is not on the screen yet is told once it is
// shown.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <set>
#include <string>

class QWidget;

// The failure in the user's words: for a RecordWriteError the folder and
// the system's reason, else the failure's text, translated when translate
// is set (the text is then a catalogue key).
QString recordFailureText(const std::exception& error, bool translate);
// The text, followed by the folder and the system's reason when the error
// is a RecordWriteError; the text alone otherwise.
QString withRecordWriteProblem(const QString& text, const std::exception& error);

class RecordFailureReporter : public QObject
{
public:
    // A child of the wizard. consequenceKey: what the run loses when its
    // record cannot be written (added after the folder and reason); empty
    // for none.
    RecordFailureReporter(QWidget* wizard, const char* consequenceKey);
    ~RecordFailureReporter() override;

    // key: the text with %1 for the failure ("FAILED TO WRITE RECORD %1"),
    // shown in a warning titled "MESSAGE".
    void report(const std::exception& error, const char* key, bool translate = true);
    // The same for a write the user asked for: told even when its cause was
    // told before.
    void reportAsked(const std::exception& error, const char* key, bool translate = true);
    // The messages told so far, in order.
    const QStringList& told() const { return m_told; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tell(const std::exception& error, const char* key, bool translate, bool always);
    void show(const QString& text);
    void showPending();

    QPointer<QWidget> m_wizard;
    QString m_consequenceKey;
    std::set<std::string> m_causes;
    QStringList m_pending;
    QStringList m_told;
};
