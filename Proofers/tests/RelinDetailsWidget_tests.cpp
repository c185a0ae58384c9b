/*
 * Builds the details widget from a fake recalibration and a CMYK profile, then reads back its ink
 * list, curve entries, boxes and recommendation. The fixture prepares the session before a test
 * constructs the widget, because the widget copies what it needs at construction and does not
 * follow later changes. List rows and curve entries are numbered differently: row 0 is the
 * substrate and ink n sits in row n + 1, while its curves start at entry 3 * n. The last test
 * checks the curve colours without a widget.
 */
#include "Proofers/RelinDetailsWidget.h"

#include "FakeRecalibration.h"

#include "Proofers/LinearizationInkList.h"
#include "Proofers/RelinearizationCurves.h"

#include "Widgets/ExtendedHeaderView.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"
#include "Widgets/WarningWidget.h"

#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"

#include "Imported/HueKernelShared/Cgats.h"

#include <QCheckBox>
#include <QLabel>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using ProofersTest::FakeRecalibration;
using ProofersTest::ramp;

namespace {

class RelinDetailsTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ModelsTest::ColourSettingsTest::SetUp();
        session = boost::make_shared<FakeRecalibration>();
        profile.reset(new ProfileModel(createProfileModel("Offset CMYK")));
        session->correctionCurves = {ramp(0), ramp(1), ramp(2), ramp(3)};
        session->measuredCurves = {ramp(0), ramp(0), ramp(0), ramp(0)};
        // Old curves for two of the four inks.
        session->oldCurves = {ramp(-1), ramp(-2)};
        // The last two inks carry the odd states: 0 reads as ERROR, and 7 lies outside the named
        // range 0 to 4, so it falls back to the text for an invalid state.
        session->channelStates = {1, 1, 0, 7};
        session->recommendation = "THE HUE IS WRONG FOR ONE OR MORE INKS.";
    }
    // Releases in the reverse order of SetUp, so the profile goes before the base fixture that was
    // set up ahead of it.
    void TearDown() override
    {
        session.reset();
        profile.reset();
        ModelsTest::ColourSettingsTest::TearDown();
    }
    // Flattens the visibility flags in entry order, three per ink: 0 the measured curve, 1 the
    // correction, 2 the old curve. Index 7 is therefore the correction of the third ink (2 * 3 +
    // 1).
    static std::vector<bool> visible(const RelinDetailsWidget& w)
    {
        std::vector<bool> out;
        for (const CurveEntry& e : w.curveDisplay()->curves())
            out.push_back(e.visible);
        return out;
    }
    // Row 0 is the substrate. The cast yields null for an item of another type, and the callers
    // dereference the result unchecked.
    static InkLinearizationDataItem* row(const RelinDetailsWidget& w, int r)
    {
        return dynamic_cast<InkLinearizationDataItem*>(w.inkListModel()->source()->rawItemAt(r));
    }
    boost::shared_ptr<FakeRecalibration> session;
    boost::shared_ptr<ProfileModel> profile;
};

} // namespace

TEST_F(RelinDetailsTest, NamesEveryLinearizationState)
{
    // clang-format off
    const struct { int state; const char* key; } cases[] = {
        {0, "ERROR"}, {1, "ON TARGET"}, {2, "CORRECTED"}, {3, "DENSITY ERROR"}, {4, "HUE SHIFT"},
        {5, "INVALID LINEARIZATION STATE"}, {-1, "INVALID LINEARIZATION STATE"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(RelinDetailsWidget::stateText(c.state), c.key) << c.state;
    // The result is the index of the value nearest to 50, and the first one wins a tie: 49 and 51
    // are both 1 away, so index 1. With 50.5 added, index 3 is nearer. An empty curve gives 0.
    EXPECT_EQ(dotGainPosition({}), 0u);
    EXPECT_EQ(dotGainPosition({10, 49, 51, 60}), 1u);
    EXPECT_EQ(dotGainPosition({10, 49, 51, 50.5}), 3u);
    EXPECT_EQ(dotGainPosition({10, 50.5, 49.5}), 1u);
}

TEST_F(RelinDetailsTest, FillsOnceFromTheRecalibration)
{
    session->chart = new TCgats(TCgats::FromText("CGATS.17\nNUMBER_OF_FIELDS 8\nBEGIN_DATA_FORMAT\n"
                                                 "SAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K LAB_L LAB_A LAB_B\n"
                                                 "END_DATA_FORMAT\nNUMBER_OF_SETS 3\nBEGIN_DATA\n"
                                                 "1 0 0 0 0 94 0 -3\n2 100 0 0 0 54 -36 -49\n"
                                                 "3 100 100 0 0 20 20 -40\nEND_DATA\n"));
    // The session holds a plain pointer, so the test owns the chart. Being declared before the
    // widget, this owner is destroyed after it.
    std::unique_ptr<const TCgats> chart(session->chart);
    RelinDetailsWidget widget(nullptr, session, profile);
    const auto& model = *widget.inkListModel();
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.index(0, 1).data().toString(), "SUBSTRATE");
    EXPECT_EQ(model.index(0, 4).data().toString(), "ON TARGET");
    EXPECT_EQ(model.index(3, 4).data().toString(), "ERROR");
    EXPECT_EQ(model.index(4, 4).data().toString(), "INVALID LINEARIZATION STATE");
    // Row 2 is the second ink, because the substrate takes row 0. Column 3 belongs to the old
    // curves and exists here because the session has some; without them the list has four columns.
    EXPECT_EQ(model.index(2, 2).data().toString(), "49");
    EXPECT_EQ(model.index(2, 3).data().toString(), "52");
    // Inks without an old curve get an old entry without values.
    EXPECT_EQ(model.index(3, 3).data().toString(), "0");
    // Four inks with three curves each. Entry 8 is the old curve of the third ink (2 * 3 + 2),
    // which stays in place though empty so that the numbering holds.
    ASSERT_EQ(widget.curveDisplay()->curves().size(), 12u);
    EXPECT_TRUE(widget.curveDisplay()->curves()[8].values.empty());
    EXPECT_EQ(widget.curveDisplay()->curves()[5].values, ramp(-2));
    EXPECT_EQ(widget.recommendation()->label()->text(), "THE HUE IS WRONG FOR ONE OR MORE INKS.");
    EXPECT_TRUE(widget.inkListHeader()->isSectionChecked(0));
    EXPECT_EQ(widget.curveDisplay()->size(), QSize(300, 300));
    // The substrate is the patch without ink, cyan the cyan solid alone.
    EXPECT_EQ(row(widget, 0)->measuredLab[0], 94);
    EXPECT_EQ(row(widget, 1)->measuredLab[1], -36);
    // The chart has magenta at 100 only together with cyan, in patch 3, so no patch measures the
    // magenta solid. Its profile colour is still known.
    EXPECT_TRUE(row(widget, 2)->measuredLabUnknown);
    EXPECT_FALSE(row(widget, 2)->profileLabUnknown);

    // Later changes of the recalibration do not reach it.
    session->correctionCurves.clear();
    EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(RelinDetailsTest, SwitchesAndSelectionDecideWhatShows)
{
    RelinDetailsWidget widget(nullptr, session, profile);
    // At the start the box for corrections is the one in effect, which shows entries 1, 4, 7 and
    // 10.
    EXPECT_EQ(visible(widget),
              (std::vector<bool>{false, true, false, false, true, false, false, true, false, false, true, false}));
    widget.showBox(1)->setChecked(false);
    EXPECT_EQ(visible(widget), std::vector<bool>(12, false));
    widget.showBox(1)->setChecked(true);
    widget.showBox(2)->setChecked(true);
    auto& model = *widget.inkListModel();
    // Row 1 is the first ink, so entries 0 to 2 go dark. Entry 8 shows as visible below although
    // it has no values: the flag follows switch and selection, not content.
    ASSERT_TRUE(model.setData(model.index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(visible(widget),
              (std::vector<bool>{false, false, false, false, true, true, false, true, true, false, true, true}));
    widget.inkListHeader()->sectionChecked(0, false);
    EXPECT_EQ(visible(widget), std::vector<bool>(12, false));
    // Unchecking the header clears the inks but leaves the substrate row selected.
    EXPECT_TRUE(row(widget, 0)->selected);
    widget.inkListHeader()->sectionChecked(0, true);
    // Checking the header again selects every ink, including the first one that had been unchecked
    // by itself.
    EXPECT_EQ(visible(widget),
              (std::vector<bool>{false, true, true, false, true, true, false, true, true, false, true, true}));
    const auto& entries = widget.curveDisplay()->curves();
    const auto inks = profile->inks();
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(entries[std::size_t(kind)].colour, inkCurveColour(inks[0], kind)) << kind;
        EXPECT_EQ(entries[std::size_t(kind)].connected, kind != 0) << kind;
    }
}

TEST_F(RelinDetailsTest, ShowsOnlyTheSubstrateOrNothingWhenDataIsMissing)
{
    // Without old curves their box is hidden and disabled and their column is dropped. Without a
    // profile no ink can be listed, which leaves the substrate row with both colours unknown.
    session->oldCurves.clear();
    {
        RelinDetailsWidget widget(nullptr, session, nullptr);
        EXPECT_EQ(widget.inkListModel()->rowCount(), 1);
        EXPECT_TRUE(widget.curveDisplay()->curves().empty());
        EXPECT_TRUE(widget.showBox(2)->isHidden());
        EXPECT_FALSE(widget.showBox(2)->isEnabled());
        EXPECT_EQ(widget.inkListModel()->columnCount(), 4);
        EXPECT_TRUE(row(widget, 0)->profileLabUnknown);
        EXPECT_TRUE(row(widget, 0)->measuredLabUnknown);
        // Switching a box while there are no curve entries must do no harm.
        widget.showBox(0)->setChecked(true);
    }
    // Without correction curves even the substrate row is missing, though the profile is there.
    // The recommendation does not depend on them.
    session->correctionCurves.clear();
    RelinDetailsWidget widget(nullptr, session, profile);
    EXPECT_EQ(widget.inkListModel()->rowCount(), 0);
    EXPECT_EQ(widget.inkListModel()->columnCount(), 4);
    EXPECT_TRUE(widget.inkListHeader()->isSectionChecked(0));
    EXPECT_EQ(widget.recommendation()->label()->text(), "THE HUE IS WRONG FOR ONE OR MORE INKS.");
}

TEST_F(RelinDetailsTest, DrawsCorrectionsDarkerAndOldCurvesLighterThanTheInk)
{
    ColorLibraryContext::instance().setLabToRgbLink(ModelsTest::displayLink(m_library, "sRGB"));
    ASSERT_TRUE(createColorObjectDatabaseModel(true));
    const InkModelPtr ink = findInk("Spot", "Deep Red");
    ASSERT_TRUE(ink);
    const QColor own = inkCurveColour(ink, 0);
    const auto rgb = ink->rgb();
    // The components run from 0 to 1 and are cut, not rounded, to whole steps of 255.
    EXPECT_EQ(own, QColor(int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255)));
    // Black cannot be made darker, so the comparison of values further down needs an ink with some
    // brightness.
    EXPECT_GT(own.value(), 0);
    EXPECT_EQ(inkCurveColour(ink, 1), own.darker(350));
    EXPECT_EQ(inkCurveColour(ink, 2), own.lighter(250));
    EXPECT_LT(inkCurveColour(ink, 1).value(), own.value());
    EXPECT_EQ(inkCurveColour(nullptr, 1), QColor(0, 0, 0));
}
