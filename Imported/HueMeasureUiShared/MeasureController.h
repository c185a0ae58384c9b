// The measuring of chart pages. A page's controller activates while its page
// takes the instrument's measurements; a page that must leave the instrument
// alone for a while (a reconnection) deactivates it and activates it again.
// A controller made for a chart reads the patches of one page of it into the
// chart's model: it reports what the user has to do as message codes with a
// text, and which of the wizard's buttons make sense, through two signals.
//
// States: 1 positioning (the instrument waits for the user to place the
// page and start it) and 2 measuring, 3 stopping, 4 stopped, 5 paused. This
// build measures with the simulated instrument of the meter: it reads each
// patch from the latest sheet of the chart printed in the print world (blank
// paper for a chart never printed), or takes the values fed through
// setDummyMeasurements. As the hand-held and table instruments it stands
// for, it reads a page only once the user starts it: the first start of a
// page makes it wait (listening) for the instrument's own start
// (Meter::pressSimulatedStart) or a further start (Next, play); an inline
// instrument reads at once.
#pragma once

#include "Imported/HueMeasureUiShared/MeasureModel.h"
#include "Imported/HueMeasureUiShared/MeasureView.h"

#include <QPointer>

#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <array>
#include <map>
#include <memory>
#include <string>

class TCgats;

namespace printworld {
class ChartReader;
class World;
} // namespace printworld

namespace Measure {

class Controller
{
public:
    Controller();
    Controller(const std::string& chartPath, View* view, const boost::shared_ptr<Model>& model);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    bool active() const { return m_active; }
    void activate();
    // A running measurement is left to end.
    void deactivate();
    // Ends the running measurement (message 12); the controller stays active.
    void stop();

    // (next, pause, back): the buttons that make sense now.
    boost::signals2::signal<void(bool, bool, bool)> buttonsChanged;
    boost::signals2::signal<void(Message, std::string)> messageReported;

    int state() const { return m_state; }
    void setView(View* view);
    View* view() const { return m_view; }
    void setPage(int page);
    int page() const { return m_page; }
    // Starts or continues measuring the page: from the view's selected patch
    // after a pause, else from the first patch without a measurement. On a
    // page just set, a hand-held or table instrument first waits for the
    // user (state 1).
    void start();
    void pause();
    // The page counts as measured: reports message 16.
    void enterMeasuredState();
    // Measured values (SAMPLE_ID, LAB_L, LAB_A, LAB_B) the simulated
    // instrument reports for the patches they name; when no row names a
    // patch of the chart, the rows are the patches in chart order.
    void setDummyMeasurements(const boost::shared_ptr<TCgats>& cgats);
    // Milliseconds between two simulated readings (0: as fast as the event
    // loop goes).
    void setReadingInterval(int ms) { m_interval = ms; }

private:
    // The fed values of the patch at its position in the chart, when no fed
    // row names a patch of the chart; null otherwise.
    const std::array<double, 3>* dummyOfPosition(const Sample* sample);
    void report(Message message, const std::string& text);
    void readNext();
    void finishRun(Message message);
    void waitForStart();
    void endWaiting();

    bool m_active = false;
    std::string m_chartPath;
    QPointer<View> m_view; // a page may go before its controller
    boost::shared_ptr<Model> m_model;
    int m_page = 0;
    int m_state = 4;
    int m_next = 0;
    int m_interval = 0;
    // The page was set, not measured through, and the user has not been
    // asked to start it yet.
    bool m_pageFresh = true;
    // Readings taken since the run started, one turn of the event loop each.
    int m_turns = 0;
    std::map<std::string, std::array<double, 3>> m_dummyValues;
    // The fed rows in row order, and whether it is known that none names a
    // patch of the chart.
    std::vector<std::array<double, 3>> m_dummyRows;
    bool m_dummyRowsChecked = false;
    std::unique_ptr<QObject> m_runContext; // owns the pending readings of a run
    QObject* m_waitContext = nullptr;      // the wait for the instrument's start
    std::unique_ptr<printworld::World> m_world;
    std::unique_ptr<printworld::ChartReader> m_reader;
};

// A simulated proofer of the print world, kept in this process, on which
// single patches print and are read at once (for the refining engines,
// which print no charts): its ICC output profile (empty: process inks
// mixed by the world's product model) and its seeded drift (amplitude 0,
// the default, prints as the profile says).
void setDummyProoferProfile(const std::string& iccPath);
void setDummyProoferDrift(std::uint32_t seed, double amplitude);
// A patch of these device values (percent) printed on that proofer and
// read by the simulated instrument, with its repeatability.
void dummyReading(const std::vector<double>& device, const std::string& sampleId, double lab[3]);

// The simulated instrument placed on one patch of a printed chart (its
// identity in the print world, Model::chartId): the latest sheet printed of
// the chart through the printing device's model, with the instrument's
// repeatability. A chart never printed reads as blank paper, as a real
// instrument would; the answer tells whether a sheet was there.
bool simulatedPatchReading(const std::string& chartId, const std::string& sampleId, double lab[3]);
// The simulated instrument placed on the latest printed patch, on any sheet
// the device (a proofer or press of the print world) printed, that carries
// these ink values as sent to it (percent; a channel missing on either side
// counts as 0; within a twentieth of a percent of what the device laid down
// for them on that sheet, the closest patch of the sheet where several are).
// False, and lab untouched, when the device never printed them.
bool simulatedPrintedValuesReading(const std::string& device, const std::vector<double>& percent, double lab[3]);
// The simulated instrument placed on a sample the user printed on the device
// outside the program (a sheet of one spot colour, say): the world records
// that sheet as printed now, with these ink values sent to the device, and
// reads it. False, and lab untouched, when the device cannot print.
bool simulatedSampleReading(const std::string& device, const std::vector<double>& percent, double lab[3]);
// The simulated instrument placed on an ink maker's drawdown of an ink (a
// name of the ink, its book's and its own): the drawdown the print world
// holds, made with the maker's printing variation from the colour stated
// for the ink when it is first asked for and kept as made from then on,
// read with the instrument's repeatability. False, and lab untouched, when
// the world cannot keep it.
bool simulatedDrawdownReading(const std::string& drawdown, const double stated[3], double lab[3]);
// The simulated instrument placed on a sample nothing printed (what names
// it, for the instrument's repeatability): blank paper.
void simulatedBlankReading(const std::string& what, double lab[3]);
// Whether a print world is there for the simulated instrument to read: its
// folder exists. A host without one reads the values the caller expects.
bool simulatedWorldExists();

} // namespace Measure
