// A Progress that is also a QObject: whatever thread changes it, its
// listeners run on the thread that owns the object (normally the GUI).
#pragma once

#include "AppServices/Progress.h"

#include <QObject>

#include <string>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Progress::LogMessageType)

class ProgressQObject : public QObject, public Progress
{
    Q_OBJECT
public:
    explicit ProgressQObject(QObject* parent);
    ProgressQObject(Progress* parentProgress, double from, double to, bool forwardText);
    explicit ProgressQObject(Progress* parentProgress);
    ~ProgressQObject() override;

Q_SIGNALS:
    void _signalPercentSet(double percent);
    void _signalMessageSet(std::string message);
    void _signalTitleSet(std::string title);
    void _signalCancelled();
    void _signalMessageLogged(Progress::LogMessageType logMessageType, std::string logMessage);

protected:
    void emitTitleSet(const std::string& title) override;
    void emitValueSet(double percent) override;
    void emitTextSet(const std::string& text) override;
    void emitCancelled() override;
    void emitMessageLogged(LogMessageType type, const std::string& text) override;

private:
    void connectForwarders();
};
