// Re-emission of progress changes as Qt signals, delivered on the owner's thread.
#include "View/ProgressQObject.h"

#include "AppServices/SignalForwarding.h"

ProgressQObject::ProgressQObject(QObject* parent) : QObject(parent), Progress() { connectForwarders(); }

ProgressQObject::ProgressQObject(Progress* parentProgress, double from, double to, bool forwardText)
    : QObject(nullptr), Progress(parentProgress, from, to, forwardText)
{
    connectForwarders();
}

ProgressQObject::ProgressQObject(Progress* parentProgress) : QObject(nullptr), Progress(parentProgress)
{
    connectForwarders();
}

ProgressQObject::~ProgressQObject() = default;

void ProgressQObject::connectForwarders()
{
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<Progress::LogMessageType>("Progress::LogMessageType");
    // The context object is this one, so a change made on another thread is
    // queued to this object's thread and delivered in order.
    sigfwd::connect(this, &ProgressQObject::_signalPercentSet, this, [this](double v) { Progress::emitValueSet(v); });
    sigfwd::connect(this, &ProgressQObject::_signalMessageSet, this,
                    [this](const std::string& t) { Progress::emitTextSet(t); });
    sigfwd::connect(this, &ProgressQObject::_signalTitleSet, this,
                    [this](const std::string& t) { Progress::emitTitleSet(t); });
    sigfwd::connect(this, &ProgressQObject::_signalCancelled, this, [this] { Progress::emitCancelled(); });
    sigfwd::connect(this, &ProgressQObject::_signalMessageLogged, this,
                    [this](Progress::LogMessageType k, const std::string& t) { Progress::emitMessageLogged(k, t); });
}

void ProgressQObject::emitTitleSet(const std::string& title) { Q_EMIT _signalTitleSet(title); }
void ProgressQObject::emitValueSet(double percent) { Q_EMIT _signalPercentSet(percent); }
void ProgressQObject::emitTextSet(const std::string& text) { Q_EMIT _signalMessageSet(text); }
void ProgressQObject::emitCancelled() { Q_EMIT _signalCancelled(); }
void ProgressQObject::emitMessageLogged(LogMessageType type, const std::string& text)
{
    Q_EMIT _signalMessageLogged(type, text);
}
