/*
 * Checks the whole viewer widget, in which slider, value field, toggles, option menu and the
 * lightness or hue link all steer one scene. Input is simulated through the child widgets or the
 * scene's signal, and the result is read back from the scene's plane, its gamut image and the
 * field. What the two toggles mean depends on the entries: none hides both, one entry with
 * identical profiles or several entries leave a single toggle, and one entry with differing
 * profiles uses both. The last test compares grabbed pictures of the view.
 */
#include "View/TwoDViewer.h"

#include "View/TranslatedTexts.h"
#include "View/TwoDSlider.h"
#include "View/TwoDViewerScene.h"
#include "View/tests/TwoDViewerFixture.h"

#include "Widgets/DropDownLink.h"
#include "Widgets/Labels.h"

#include "Models/ProfilesModel.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QCheckBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

using ViewTest::TwoDViewerTest;

namespace {

// Builds a viewer with toggles and options on and picks out the child widgets the tests operate.
// These pointers belong to the viewer and die with it.
class TwoDViewerWidgetTest : public TwoDViewerTest
{
protected:
    void SetUp() override
    {
        TwoDViewerTest::SetUp();
        viewer = std::make_unique<TwoDViewer>(nullptr, true, true);
        auto boxes = viewer->findChildren<QCheckBox*>();
        // The two boxes are told apart only by their order in the widget tree, source first; a
        // further check box would upset this, and the count catches it.
        ASSERT_EQ(boxes.size(), 2);
        sourceToggle = boxes[0];
        destinationToggle = boxes[1];
        field = viewer->findChild<QLineEdit*>("SLIDER VALUE");
        ASSERT_TRUE(field);
    }
    void TearDown() override
    {
        // The viewer goes before the base fixture takes down the colour settings it uses.
        viewer.reset();
        TwoDViewerTest::TearDown();
    }
    // An entry with a null destination, which then shows its source profile on both sides.
    ProfilesViewerStruct single(const char* name, const QColor& colour = QColor(200, 0, 0))
    {
        return ProfilesViewerStruct(m_library, Qt::green, colour, findProfile(name), ProfileModelPtr());
    }
    QRgb centre() const { return viewer->scene()->gamutImage().image.pixel(128, 128); }
    // Imitates typing. setText neither validates nor emits editingFinished, and a real line edit
    // withholds that signal while its validator rejects the text, so the helper does the same.
    void type(const QString& text)
    {
        field->setText(text);
        if (field->hasAcceptableInput())
            Q_EMIT field->editingFinished();
    }

    std::unique_ptr<TwoDViewer> viewer;
    QCheckBox* sourceToggle = nullptr;
    QCheckBox* destinationToggle = nullptr;
    QLineEdit* field = nullptr;
};

// The toolkit's link classes carry no meta-object: found by name.
DropDownLink* optionsOf(const TwoDViewer& viewer)
{
    return static_cast<DropDownLink*>(viewer.findChild<QWidget*>("OPTIONS"));
}

} // namespace

TEST_F(TwoDViewerWidgetTest, StartsOnTheLightnessPlaneAt43)
{
    EXPECT_EQ(viewer->slider()->objectName(), "TWO D VIEWER");
    EXPECT_EQ(viewer->scene()->planeType(), 0);
    EXPECT_DOUBLE_EQ(viewer->scene()->lightness(), 43.0);
    EXPECT_EQ(field->text(), "43");
    EXPECT_EQ(field->maximumWidth(), 25);
    EXPECT_EQ(field->alignment(), Qt::AlignRight);
    EXPECT_EQ(viewer->scene()->objectName(), translateToQString("COLOR SPACE PLANE"));
    EXPECT_EQ(viewer->contentMargin(), 4);
    EXPECT_EQ(viewer->valueFieldSizeDifference(), field->minimumSizeHint().height() - field->width());
    auto* options = optionsOf(*viewer);
    ASSERT_TRUE(options);
    const auto actions = options->menu()->actions();
    ASSERT_EQ(actions.size(), 2);
    // The first action switches the labels, the second the axes; they start off and on.
    EXPECT_FALSE(actions[0]->isChecked());
    EXPECT_TRUE(actions[1]->isChecked());
}

TEST_F(TwoDViewerWidgetTest, ViewerWithoutTogglesAndOptionsHidesThem)
{
    TwoDViewer plain(nullptr, false, false);
    // The viewer is not shown here, so isVisible would be false for every box; isHidden tells
    // which ones were hidden on purpose.
    for (QCheckBox* box : plain.findChildren<QCheckBox*>())
        EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(optionsOf(plain)->isHidden());
    plain.addProfiles(
        {ProfilesViewerStruct(m_library, Qt::green, QColor(200, 0, 0), findProfile("sRGB"), ProfileModelPtr())});
    // Adding an entry normally sets up the toggles again; a viewer made without them must keep
    // them hidden and still draw the gamut.
    for (QCheckBox* box : plain.findChildren<QCheckBox*>())
        EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(plain.scene()->gamutImage().image.pixel(128, 128), qRgba(200, 0, 0, 150));
}

TEST_F(TwoDViewerWidgetTest, NoEntriesHideBothToggles)
{
    viewer->setProfiles({}, true);
    EXPECT_TRUE(sourceToggle->isHidden());
    EXPECT_TRUE(destinationToggle->isHidden());
}

TEST_F(TwoDViewerWidgetTest, SingleProfileHasOneToggleForItsOutline)
{
    viewer->addProfiles({single("sRGB")});
    // For identical profiles the source toggle stands for the whole outline, although the colour
    // drawn is the destination's.
    EXPECT_FALSE(sourceToggle->isHidden());
    EXPECT_TRUE(destinationToggle->isHidden());
    EXPECT_EQ(sourceToggle->text(),
              translateToQString("SHOW ") + translateToQString("SOURCE AND DESTINATION PROFILE (IDENTICAL)"));
    EXPECT_EQ(centre(), qRgba(200, 0, 0, 150));
    sourceToggle->setChecked(false);
    EXPECT_EQ(centre(), 0u);
    sourceToggle->setChecked(true);
    EXPECT_EQ(centre(), qRgba(200, 0, 0, 150));
}

TEST_F(TwoDViewerWidgetTest, DifferentProfilesHaveIndependentToggles)
{
    viewer->addProfiles({ProfilesViewerStruct(m_library, QColor(0, 200, 0), QColor(200, 0, 0), strategy)});
    EXPECT_FALSE(sourceToggle->isHidden());
    EXPECT_FALSE(destinationToggle->isHidden());
    EXPECT_EQ(sourceToggle->text(), translateToQString("SHOW ") + translateToQString("SOURCE PROFILE(LOWER CASE)"));
    // Both layers cover the centre: (0 + 200) / 2 = 100 for green and (200 + 0) / 2 = 100 for red.
    // The steps below then go through source alone, neither, and destination alone.
    EXPECT_EQ(centre(), qRgba(100, 100, 0, 150));
    destinationToggle->setChecked(false);
    EXPECT_EQ(centre(), qRgba(0, 200, 0, 150));
    sourceToggle->setChecked(false);
    EXPECT_EQ(centre(), 0u);
    destinationToggle->setChecked(true);
    EXPECT_EQ(centre(), qRgba(200, 0, 0, 150));
}

TEST_F(TwoDViewerWidgetTest, SeveralEntriesShareOneDestinationToggle)
{
    // The third entry has differing profiles, so there would be a source layer to show if sources
    // were not switched off.
    viewer->addProfiles({single("sRGB", QColor(200, 0, 0)), single("calibrator", QColor(0, 0, 100)),
                         ProfilesViewerStruct(m_library, QColor(0, 200, 0), QColor(0, 0, 0), strategy)});
    ASSERT_EQ(viewer->profiles().size(), 3u);
    EXPECT_FALSE(sourceToggle->isHidden());
    EXPECT_TRUE(destinationToggle->isHidden());
    // With several entries the first box changes its role: it now carries the destinations'
    // caption and switches their layers.
    EXPECT_EQ(sourceToggle->text(),
              translateToQString("SHOW ") + translateToQString("DESTINATION PROFILES(LOWER CASE)"));
    EXPECT_FALSE(viewer->scene()->showSource());
    EXPECT_NE(centre(), 0u);
    sourceToggle->setChecked(false);
    EXPECT_EQ(centre(), 0u);
    sourceToggle->setChecked(true);
    EXPECT_NE(centre(), 0u);
    // Checking the box again must bring back the destinations only; passing its state on as the
    // source flag would fail here.
    EXPECT_FALSE(viewer->scene()->showSource());
}

TEST_F(TwoDViewerWidgetTest, MergingUpdatesColoursAndAppendsNewEntries)
{
    viewer->addProfiles({single("sRGB", QColor(200, 0, 0))});
    const auto generator = viewer->profiles()[0].destinationGamut;
    ProfilesViewerStruct recoloured = viewer->profiles()[0];
    recoloured.destinationColor = QColor(0, 0, 200);
    // Entries are matched without regard to colour, so both copies fall onto the first entry and
    // only the calibrator is appended: two entries, not four.
    viewer->addProfiles({recoloured, recoloured, single("calibrator")});
    ASSERT_EQ(viewer->profiles().size(), 2u);
    EXPECT_EQ(viewer->profiles()[0].destinationColor, QColor(0, 0, 200));
    EXPECT_EQ(viewer->profiles()[0].destinationGamut, generator);
    EXPECT_EQ(viewer->profiles()[1].destinationProfile->profileName(), "calibrator");
}

TEST_F(TwoDViewerWidgetTest, ReplacingKeepsMatchesInOrderAndDropsTheRest)
{
    viewer->addProfiles({single("sRGB"), single("calibrator")});
    ProfilesViewerStruct second = viewer->profiles()[1];
    second.destinationColor = QColor(1, 2, 3);
    // The result does not follow the order of the argument: the calibrator survives and keeps its
    // place ahead of the new Offset CMYK, while sRGB, missing from the list, is dropped.
    viewer->setProfiles({single("Offset CMYK"), second}, true);
    ASSERT_EQ(viewer->profiles().size(), 2u);
    EXPECT_EQ(viewer->profiles()[0].destinationProfile->profileName(), "calibrator");
    EXPECT_EQ(viewer->profiles()[0].destinationColor, QColor(1, 2, 3));
    EXPECT_EQ(viewer->profiles()[1].destinationProfile->profileName(), "Offset CMYK");
    viewer->setProfiles({}, true);
    EXPECT_TRUE(viewer->profiles().empty());
    EXPECT_EQ(centre(), 0u);
}

TEST_F(TwoDViewerWidgetTest, TypedValueMovesThePlaneWithinTheModesRange)
{
    type("75");
    // The position is in the slider's own units and not the value; the plane takes the value read
    // back from it, and 75 comes back unchanged.
    EXPECT_EQ(viewer->slider()->position(), 67);
    EXPECT_DOUBLE_EQ(viewer->scene()->lightness(), 75.0);
    EXPECT_EQ(field->text(), "75");
    // validate takes both arguments by non-const reference, so they have to be variables.
    int pos = 0;
    QString text = "101";
    EXPECT_NE(field->validator()->validate(text, pos), QValidator::Acceptable);

    // Calling the signal stands in for a click on the link. The switch to hue must widen the
    // validator's range from 100 to 360.
    static_cast<HyperLink*>(viewer->findChild<QLabel*>("LIGHTNESS"))->linkActivated("mDimensionSelector");
    text = "360";
    EXPECT_EQ(field->validator()->validate(text, pos), QValidator::Acceptable);
    text = "361";
    EXPECT_NE(field->validator()->validate(text, pos), QValidator::Acceptable);
    // The validator rejects 361, so no editingFinished goes out and the plane stays where it was.
    type("361");
    EXPECT_EQ(viewer->scene()->planeType(), 3);
    EXPECT_NE(viewer->scene()->hue(), 361.0);
}

TEST_F(TwoDViewerWidgetTest, DimensionLinkSwitchesBetweenLightnessAndHue)
{
    // The pointer is kept for the whole test: the label is found by its object name once, while
    // its visible text changes with each switch.
    auto* link = static_cast<HyperLink*>(viewer->findChild<QLabel*>("LIGHTNESS"));
    ASSERT_TRUE(link);
    link->linkActivated("mDimensionSelector");
    EXPECT_FALSE(viewer->slider()->isLightnessMode());
    EXPECT_EQ(viewer->scene()->planeType(), 3);
    // Hue 154 of 360 and lightness 43 of 100 are about the same share of their ranges, and
    // switching back below gives 43 again.
    EXPECT_DOUBLE_EQ(viewer->scene()->hue(), 154.0);
    EXPECT_EQ(field->text(), "154");
    EXPECT_EQ(link->text(), "<a href=mDimensionSelector>" + translateToQString("HUE") + "</a>");
    link->linkActivated("mDimensionSelector");
    EXPECT_TRUE(viewer->slider()->isLightnessMode());
    EXPECT_EQ(viewer->scene()->planeType(), 0);
    EXPECT_DOUBLE_EQ(viewer->scene()->lightness(), 43.0);
    EXPECT_EQ(link->text(), "<a href=mDimensionSelector>" + translateToQString("LIGHTNESS") + "</a>");
}

TEST_F(TwoDViewerWidgetTest, InksFollowTheSliderAndClicksMoveIt)
{
    const double lab[3] = {60, 30, 40};
    // A Lab without values gives a reference only. The second ink has no Lab, so its reference
    // comes from the strategy and its reproduction from the values.
    viewer->addInk(sky, lab, nullptr, StrategyModelPtr());
    // addInk gets a bare pointer without a length, so the array must hold as many values as the
    // strategy asks for.
    const std::vector<double> values(size_t(strategy->exceptionValueCount()), 0.3);
    viewer->addInk(sky, nullptr, values.data(), strategy);
    ASSERT_EQ(viewer->inks().size(), 2u);
    EXPECT_FALSE(viewer->inks()[0]->hasReproduction());
    EXPECT_TRUE(viewer->inks()[1]->hasReproduction());
    viewer->refresh();
    // A selected ink's lightness moves the plane to it.
    viewer->showColorValues(53, 43);
    // The arguments are hue and lightness; on the lightness plane the second one counts and 53 has
    // no effect.
    EXPECT_DOUBLE_EQ(viewer->scene()->lightness(), 43.0);
    EXPECT_EQ(field->text(), "43");
    // The field shows the asked value; the plane lies where the slider's
    // position reads it (60 lands on 61).
    viewer->showColorValues(53, 60);
    EXPECT_DOUBLE_EQ(viewer->scene()->lightness(), 61.0);
    EXPECT_EQ(field->text(), "60");
    // Emitting the scene's signal stands in for a click on a marker with the value 70. It has to
    // move the slider's plane and the field together.
    viewer->scene()->valueSelected(70);
    EXPECT_DOUBLE_EQ(viewer->scene()->lightness(), 70.0);
    EXPECT_EQ(field->text(), "70");
    viewer->clearInks();
    EXPECT_TRUE(viewer->inks().empty());
    // The return value counts the inks, so 0 shows that the scene sees the emptied list too.
    EXPECT_EQ(viewer->scene()->refreshInkItems(false), 0);
}

TEST_F(TwoDViewerWidgetTest, OptionsSwitchLabelsAndAxes)
{
    // Lightness 43 is where the viewer starts, so the ink lies on the plane without moving the
    // slider.
    const double lab[3] = {43, 30, 40};
    viewer->addInk(sky, lab, nullptr, StrategyModelPtr());
    viewer->refresh();
    const auto actions = optionsOf(*viewer)->menu()->actions();
    actions[0]->setChecked(true);
    EXPECT_TRUE(viewer->scene()->showLabels());
    // The axes are on at this point and still add nothing to the count: they are painted by the
    // scene and are not items.
    EXPECT_EQ(viewer->scene()->items().size(), 4); // circle, disc, label, pointer
    actions[1]->setChecked(false);
    EXPECT_FALSE(viewer->scene()->showAxis());
}

// The view shows the plane magnified; its axes and grid stay lines of one
// pixel and the axis letters keep the font's size, so that the colours under
// them show.
TEST_F(TwoDViewerWidgetTest, AxesAndGridAreHairlinesWithLettersOfTheFontsSize)
{
    viewer->addProfiles({single("sRGB")});
    viewer->resize(500, 560);
    viewer->show();
    // Layout and painting happen in the event loop; grabbing before that could catch the view at
    // its old size.
    QCoreApplication::processEvents();
    QWidget* port = viewer->graphicsView()->viewport();
    // The plane is 256 units wide, so the view must be clearly larger for magnified lines to show
    // up as thick ones.
    ASSERT_GT(port->width(), 300);
    const QImage drawn = port->grab().toImage();
    // The two pictures differ only in the axis setting, so the gamut and the colours behind cancel
    // out in the comparison.
    viewer->scene()->setAxisShown(false);
    const QImage plain = port->grab().toImage();
    ASSERT_EQ(drawn.size(), plain.size());
    // What the axes, grid and letters cover.
    const auto covered = [&](int x, int y) { return drawn.pixel(x, y) != plain.pixel(x, y); };
    // Down a column between two vertical grid lines: every line it crosses
    // is at most two pixels thick.
    const int x = 20;
    // run is the length of the current covered stretch, longest the greatest so far, lines the
    // number of stretches. Covered rows 10, 11 and 30 would give two lines and a longest of 2.
    int run = 0, longest = 0, lines = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        if (covered(x, y)) {
            // A line is counted at its first covered pixel only, so this must come before run is
            // raised.
            lines += run == 0 ? 1 : 0;
            longest = std::max(longest, ++run);
        } else {
            run = 0;
        }
    }
    EXPECT_GE(lines, 5) << "the horizontal axis and grid lines";
    EXPECT_LE(longest, 2);
    // The letter of the horizontal axis, above its arrow at the right edge,
    // is no taller than a line of text.
    const int axis = drawn.height() / 2;
    // Starting values that cross each other: if no pixel is covered, bottom stays below top and
    // the check after the loop reports a missing letter.
    int top = axis, bottom = -1;
    // The window ends seven rows above the axis, so the axis line and its arrow are not measured
    // as part of the letter.
    for (int y = axis - 38; y < axis - 6; ++y)
        for (int column = drawn.width() - 25; column < drawn.width() - 3; ++column)
            if (covered(column, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(bottom, top) << "no letter drawn";
    // Both rows belong to the letter, hence the + 1: rows 100 to 109 are 10 pixels high.
    EXPECT_LE(bottom - top + 1, viewer->fontMetrics().height());
}
