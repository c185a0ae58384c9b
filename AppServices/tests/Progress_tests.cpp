/*
 * Checks how progress values, texts, cancellation and log messages travel between linked progress
 * objects, and how a sequence turns the progress of successive steps into one overall value. A
 * child maps its 0 to 100 onto a range of its parent, while a sequence derives such ranges from
 * weights and listens to one bound step at a time. Values never go backwards in either
 * arrangement. Most tests record the emitted signals as text and compare the whole list, so extra,
 * missing or reordered emissions fail as well.
 */
#include "AppServices/Progress.h"
#include "AppServices/ProgressSequence.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Records every emission of a progress, in order, as text.
struct Recorder
{
    // The slots capture this object's address, so a recorder must stay where it was built and not
    // be copied or moved.
    explicit Recorder(Progress& p, const std::string& name)
    {
        c.emplace_back(p.connectValueSet([this, name](double v) { events.push_back(name + " value " + fmt(v)); }));
        c.emplace_back(p.connectTextSet([this, name](const std::string& t) { events.push_back(name + " text " + t); }));
        c.emplace_back(
            p.connectTitleSet([this, name](const std::string& t) { events.push_back(name + " title " + t); }));
        c.emplace_back(p.connectCancelled([this, name] { events.push_back(name + " cancelled"); }));
        c.emplace_back(p.connectMessageLogged([this, name](Progress::LogMessageType k, const std::string& t) {
            events.push_back(name + " log " + std::to_string(k) + " " + t);
        }));
    }
    // The %g format drops trailing zeros, so 40.0 is recorded as "40".
    static std::string fmt(double v)
    {
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    std::vector<std::string> events;
    // Declared after the events, so the connections are cut before the list their slots write to
    // is destroyed.
    std::vector<boost::signals2::scoped_connection> c;
};

using Events = std::vector<std::string>;

TEST(Progress, AcceptsValuesByItsRules)
{
    struct Case
    {
        std::vector<double> values;
        Events expected;
    };
    // Values outside 0 to 100 and NaN are ignored. The first accepted value is preceded by an
    // emission of 0, unless it is 0 itself. A lower value is dropped, as 20 is after 35, but an
    // equal one is emitted again.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {{101, nan, -1}, {}},
        {{0}, {"p value 0"}},
        {{35}, {"p value 0", "p value 35"}},
        {{35, 35}, {"p value 0", "p value 35", "p value 35"}},
        {{35, 20, 100}, {"p value 0", "p value 35", "p value 100"}},
        {{-5, 10}, {"p value 0", "p value 10"}},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh object, because acceptance depends on the values seen before.
        Progress p;
        Recorder r(p, "p");
        for (double v : c.values)
            p.setValue(v);
        EXPECT_EQ(r.events, c.expected);
    }
}

TEST(Progress, ChildMapsOntoParentAndParentEmitsFirst)
{
    Progress root;
    Progress child(&root, 20, 60, false);
    Recorder rr(root, "R");
    Recorder rc(child, "C");
    std::vector<std::string> all;
    // Halfway through the range 20 to 60 is 20 + 0.5 * 40 = 40 on the root.
    child.setValue(50);
    EXPECT_EQ(rr.events, (Events{"R value 0", "R value 40"}));
    EXPECT_EQ(rc.events, (Events{"C value 0", "C value 50"}));
    EXPECT_DOUBLE_EQ(root.value(), 40.0);
    child.setValue(30); // lower: ignored by the child, never reaches the root
    EXPECT_EQ(rr.events.size(), 2u);
    EXPECT_DOUBLE_EQ(child.value(), 50.0);

    // A child whose mapped value is below the parent's leaves the parent alone.
    Progress late(&root, 0, 50, false);
    // This maps to 5 on the root, which already stands at 40. The child keeps its own value and
    // the root does not move back.
    late.setValue(10);
    EXPECT_DOUBLE_EQ(late.value(), 10.0);
    EXPECT_DOUBLE_EQ(root.value(), 40.0);

    Progress rest(&root); // from the parent's current value to 100
    // The range starts at the root's current 40, so half of the remaining 60 gives 70.
    rest.setValue(50);
    EXPECT_DOUBLE_EQ(root.value(), 70.0);
}

TEST(Progress, TextsAndTitlesEmitOnlyOnChangeAndForwardToTheParentFirst)
{
    Progress root;
    Progress child(&root, 0, 100, true);
    // The last argument decides whether texts are passed to the parent; with false they stay in
    // the child.
    Progress quiet(&root, 0, 100, false);
    Events order;
    boost::signals2::scoped_connection a =
        root.connectTextSet([&](const std::string& t) { order.push_back("R " + t); });
    boost::signals2::scoped_connection b =
        child.connectTextSet([&](const std::string& t) { order.push_back("C " + t); });
    child.setText("Loading");
    child.setText("Loading");
    quiet.setText("Hidden");
    EXPECT_EQ(order, (Events{"R Loading", "C Loading"}));
    EXPECT_EQ(root.text(), "Loading");

    // Connected only now, so the texts set above are not in its list.
    Recorder r(child, "C");
    child.setTitle("T");
    child.setTitle("T");
    EXPECT_EQ(r.events, (Events{"C title T"}));
    EXPECT_EQ(root.title(), ""); // titles stay local
}

TEST(Progress, CancelMarksAncestorsRootFirstAndOnlyOnce)
{
    Progress root;
    Progress mid(&root, 0, 100, false);
    Progress leaf(&mid, 0, 100, false);
    Events order;
    boost::signals2::scoped_connection a = root.connectCancelled([&] { order.push_back("root"); });
    boost::signals2::scoped_connection b = mid.connectCancelled([&] { order.push_back("mid"); });
    boost::signals2::scoped_connection c = leaf.connectCancelled([&] { order.push_back("leaf"); });
    int viaCancelSignal = 0;
    // A second way to listen for cancellation; it too must fire once for the two calls below.
    boost::signals2::scoped_connection d = leaf.connectCancelSignal([&] { ++viaCancelSignal; });
    leaf.cancel();
    leaf.cancel();
    EXPECT_EQ(order, (Events{"root", "mid", "leaf"}));
    EXPECT_EQ(viaCancelSignal, 1);

    Progress r2;
    Progress c2(&r2, 0, 100, false);
    // Cancellation also shows downwards: a child reports itself cancelled when its parent is.
    r2.cancel();
    EXPECT_TRUE(c2.isCancelled());
    EXPECT_FALSE(Progress().isCancelled());
}

TEST(Progress, LogReachesOnlyTheRootAndDetachKeepsThingsLocal)
{
    Progress root;
    Progress child(&root, 0, 50, true);
    Recorder rr(root, "R");
    Recorder rc(child, "C");
    // The message skips the child's own listeners while it has a parent. After the detach below
    // the child is its own root, so its messages reach them.
    child.log(Progress::Warning, "Failed to remove temporary files.");
    EXPECT_EQ(rr.events, (Events{"R log 1 Failed to remove temporary files."}));
    EXPECT_TRUE(rc.events.empty());

    // There is no parent to leave, so the call reports false.
    EXPECT_FALSE(root.detach());
    EXPECT_TRUE(child.detach());
    EXPECT_EQ(child.root(), &child);
    child.setValue(80);
    child.setText("alone");
    child.cancel();
    child.log(Progress::Error, "x");
    // The one entry is the earlier warning; nothing the detached child did has reached the old
    // root.
    EXPECT_EQ(rr.events.size(), 1u);
    EXPECT_DOUBLE_EQ(root.value(), 0.0);
    EXPECT_FALSE(root.isCancelled());
    EXPECT_EQ(rc.events.back(), "C log 2 x");
}

TEST(Progress, DestroyingAProgressDisconnectsItsSlots)
{
    // A plain connection, not a scoped one, so only the destruction of the progress can end it.
    boost::signals2::connection c;
    {
        Progress p;
        c = p.connectValueSet([](double) {});
        EXPECT_TRUE(c.connected());
    }
    EXPECT_FALSE(c.connected());
}

TEST(ProgressSequence, NormalisesWeightsIntoStepRanges)
{
    struct Case
    {
        std::vector<double> weights;
        std::vector<std::pair<double, double>> ranges;
    };
    // Weights are shares of their sum: 1 and 3 give 25 and 75 percent. If all are zero the steps
    // share equally. Negative weights count as zero, which leaves such a step an empty range, here
    // 100 to 100.
    const Case cases[] = {
        {{1, 3}, {{0, 25}, {25, 100}}},
        {{0, 0}, {{0, 50}, {50, 100}}},
        {{2, -1, 0}, {{0, 100}, {100, 100}, {100, 100}}},
        {{}, {{0, 0}, {0, 0}}},
        {{1}, {{0, 100}, {0, 100}}}, // beyond the last weight the range stays
    };
    for (const auto& c : cases) {
        ProgressSequence s(c.weights, false);
        for (const auto& [from, to] : c.ranges) {
            // Each step is destroyed at the end of its round while still bound, so the sequence
            // must cope with a previous step that no longer exists.
            Progress step;
            s.beginStep(&step);
            EXPECT_DOUBLE_EQ(s.stepFrom(), from);
            EXPECT_DOUBLE_EQ(s.stepTo(), to);
        }
    }
    // The stored weights have negatives replaced by zero but are not scaled to percentages.
    EXPECT_EQ(ProgressSequence(std::vector<double>{2, -1, 0}, false).weights(), (std::vector<double>{2, 0, 0}));
}

TEST(ProgressSequence, StepValuesAndTextsDriveTheSequence)
{
    ProgressSequence s(std::vector<double>{1, 3}, true);
    Progress a;
    Progress b;
    s.beginStep(&a);
    a.setValue(100);
    a.setText("first");
    EXPECT_DOUBLE_EQ(s.value(), 25.0);
    EXPECT_EQ(s.text(), "first");
    s.beginStep(&b);
    a.setText("stale"); // a is no longer bound
    // The second step covers 25 to 100, so 40 percent of it gives 25 + 0.4 * 75 = 55.
    b.setValue(40);
    EXPECT_DOUBLE_EQ(s.value(), 55.0);
    EXPECT_EQ(s.text(), "first");
    // A null step unbinds the current one and keeps the value and text reached so far.
    s.beginStep(nullptr);
    b.setValue(90);
    EXPECT_DOUBLE_EQ(s.value(), 55.0);

    ProgressSequence silent(2, false);
    Progress c;
    silent.beginStep(&c);
    c.setText("not forwarded");
    EXPECT_EQ(silent.text(), "");
}

TEST(ProgressSequence, StaysMonotonicWhenANewStepStartsLow)
{
    ProgressSequence s(2, false);
    Progress a;
    s.beginStep(&a);
    a.setValue(100);
    Progress b;
    s.beginStep(&b);
    // The new step's 0 maps to 50, where the first step ended, so the total does not fall. The 10
    // that follows gives 50 + 0.1 * 50 = 55.
    b.setValue(0);
    EXPECT_DOUBLE_EQ(s.value(), 50.0);
    b.setValue(10);
    EXPECT_DOUBLE_EQ(s.value(), 55.0);
}

} // namespace
