// What the print step needs of an inline measurement session with a press
// front end: the ticket record handed to the press and its reply, and the
// session that sends a ticket and waits for the press's answer. The session
// itself belongs to the digital-press code; the pages see only this face.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

class DigitalPressCalibrationModel;
class PrintingPreferences;
class Progress;
class TCgats;

namespace Measure {
class Model;
}

// A ticket or a reply of the press front end.
struct JsonStruct
{
    JsonStruct() = default;
    // Writes the ticket of the chart to "<key>.json" in the application's
    // temporary folder; error is set (with errorText) when that failed.
    JsonStruct(const std::string& key, const TCgats& chart, bool extraMagenta);
    // Reads a reply of the front end (kind as CMSDFE_ParseDFEReply gives
    // it): 0 reads the measurements from the file named by text, 1 marks the
    // job cancelled on the press, 2 is an error whose text is the
    // translation of text; any other kind stays an empty reply.
    JsonStruct(int replyKind, const std::string& jobId, const std::string& text, const std::string& replyPath);

    // The session key of a ticket; the job id of a reply.
    std::string name;
    // The ticket file; the reply file.
    std::string fileName;
    // The chart's device values of a ticket; the measurements of a reply
    // (empty when it brought none).
    boost::shared_ptr<TCgats> data;
    bool error = false;
    std::string errorText;
    // The press reported the job as cancelled.
    bool cancelled = false;
};
using JsonStructPtr = boost::shared_ptr<JsonStruct>;

class InlineMeasurementSessionControl
{
public:
    // 2: the measurements were received.
    static constexpr std::int32_t MeasurementsReceived = 2;

    virtual ~InlineMeasurementSessionControl();

    virtual std::string sessionKey() const = 0;
    virtual std::int32_t state() const = 0;
    virtual boost::shared_ptr<DigitalPressCalibrationModel> pressConfiguration() const = 0;
    virtual boost::shared_ptr<Measure::Model> chartModel() const = 0;
    // Sends the ticket (which may be empty) and waits for the press's reply;
    // the wait keeps the GUI responsive by its own means. The reply may be
    // empty.
    virtual JsonStructPtr measure(const JsonStructPtr& ticket, const boost::shared_ptr<PrintingPreferences>& prefs,
                                  Progress* progress) = 0;
    // Waits for the reply to the ticket sent earlier.
    virtual JsonStructPtr waitForReply(Progress* progress) = 0;
    // Asks the front end to terminate the session's job; false when it
    // cannot be terminated.
    virtual bool sendTermination() = 0;
};
using InlineMeasurementSessionControlPtr = boost::shared_ptr<InlineMeasurementSessionControl>;
