/*
 * Tests the cards that show a press in the icon view: picture with status light and button,
 * parameter panel, and line for an unfinished task. The helper card appends a row for the press,
 * lets the delegate create the widget and gives it the index, which fills all its parts from the
 * press and its current configuration. In the other direction, button and link report codes
 * through the delegate's actionTriggered signal, which the fixture collects in m_codes. Since a
 * card reads the models when it gets its index, tests prepare configuration, tasks and front end
 * file before they call card.
 */
#include "DigitalPresses/DigitalPressIconWidgets.h"
#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/UnfinishedTaskIcon.h"
#include "DigitalPresses/tests/ObjectRows.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "IncompleteWork/RefineSpotColorsRecord.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Labels.h"

#include <QFormLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace PressSessionsTest;

// One delegate serves all cards of a test, so m_codes holds the events of every card in the order
// they were sent.
class PressCardTest : public SessionTest
{
protected:
    // Changes the front end description on disk and loads everything again. The database model has
    // to be released first, so that the new one is built from the edited file. Models fetched
    // before this call belong to the old database, so call it at the start of a test.
    void editFrontEnd(const std::string& from, const std::string& to)
    {
        // A failed ASSERT leaves only this helper and not the calling test, so the callers check
        // the effect of their edit themselves.
        ASSERT_TRUE(replaceInFile(m_dir / "cms" / "dfe" / "frontend.ini", from, to)) << from;
        openFrontEnd();
        releaseColorObjectDatabaseModel();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    // A card over a row of the press, with the codes it sends.
    DigitalPressIconIndexWidget* card(const DigitalPressModelPtr& press)
    {
        // Created on first use and connected just once. A connection per card would record each
        // code several times as soon as a test has two cards.
        if (!m_delegate) {
            m_delegate = std::make_unique<DigitalPressIconIndexWidgetDelegate>(&m_owner);
            m_delegate->actionTriggered.connect([this](const QModelIndex&, int code) { m_codes.push_back(code); });
        }
        const QModelIndex index = appendObjectRow(m_model, press);
        // The factory method returns a more general widget type; the cast relies on this delegate
        // making press cards only.
        auto* widget =
            static_cast<DigitalPressIconIndexWidget*>(m_delegate->createIndexWidget(&m_owner, m_delegate.get(), index));
        widget->setIndex(index, false);
        return widget;
    }
    static QString grey() { return QColor(Qt::gray).name(); }
    // WindowText is the palette role in which a QLabel draws its text. Comparing colour names
    // gives readable messages when a check fails.
    static QString colourOf(const QWidget* label) { return label->palette().color(QPalette::WindowText).name(); }

    // Members are destroyed in reverse order: the delegate goes before the list view it was given
    // as owner, so the view does not delete it a second time.
    QListView m_owner;
    QStandardItemModel m_model;
    std::unique_ptr<DigitalPressIconIndexWidgetDelegate> m_delegate;
    std::vector<int> m_codes;
};

// For vendor 2 the model decides: 0 to 5 each have a picture of their own, and 6 gets the general
// one. Vendor 3 gets that general picture even with model 4, which has its own picture under
// vendor 2.
TEST_F(PressCardTest, PicturesFollowMakerAndModelFamily)
{
    // clang-format off
    const struct { int vendor, model; const char* path; } cases[] = {
        {0, 6, ":/DigitalPressDurst-large.png"},
        {1, 6, ":/DigitalPressEpson-large.png"},
        {2, 0, ":/20-000-ARAD-small-schema-front-large.png"},
        {2, 1, ":/ARAVA-30000-front-view-large.png"},
        {2, 2, ":/Gilboa-small-schema-002-large.png"},
        {2, 3, ":/Small-schema-Barkan-08-large.png"},
        {2, 4, ":/ws4500_R2R_Tamo-large.png"},
        {2, 5, ":/WS4600-large.png"},
        {2, 6, ":/DigitalPressHP-large.png"},
        {3, 4, ":/DigitalPressHP-large.png"},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_STREQ(pressLargePicturePath(c.vendor, c.model), c.path) << c.vendor << ' ' << c.model;
        // A misspelt path or a resource that is not linked in gives a null pixmap, which comparing
        // the strings alone would not reveal.
        EXPECT_FALSE(QPixmap(QString::fromLatin1(c.path)).isNull()) << c.path;
    }
    const struct
    {
        int status;
        const char* path;
    } lights[] = {
        {0, ":/status-ok-large.png"}, {1, ":/status-new-large.png"}, {2, ":/status-nok-large.png"}, {3, ""}, {-1, ""}};
    // Outside 0 to 2 this function returns an empty path. The card does not leave the light out in
    // that case: status 7 in the next test shows the red one.
    for (const auto& l : lights)
        EXPECT_EQ(pressStatusLightPath(l.status), QString::fromLatin1(l.path)) << l.status;

    // WS-1 is an HP ws6000 with the ws6600 variant: the Barkan picture.
    DigitalPressIconIndexWidget* ws = card(press("WS-1"));
    EXPECT_EQ(ws->iconWidget()->picturePath(), ":/Small-schema-Barkan-08-large.png");
    EXPECT_EQ(card(press("OTHER-2"))->iconWidget()->picturePath(), ":/DigitalPressEpson-large.png");
}

TEST_F(PressCardTest, StatusLightAndButtonFollowTheCurrentConfiguration)
{
    // One card is kept for all cases, so the light and the button have to be worked out anew at
    // each setStatus.
    DigitalPressIconWidget* icon = card(press("WS-1"))->iconWidget();
    // clang-format off
    // WS-1's current configuration (2) has an ink limitation; WS-1 1 has none.
    const struct { int current; int status; const char* light; bool shown; int mode; const char* text; const char* tip; } cases[] = {
        {2, 0, ":/status-ok-large.png",  false, -1, "",                  nullptr},
        {2, 1, ":/status-new-large.png", true,  0,  "SET PROFILE...",    "SET PROFILE TIP"},
        {1, 1, ":/status-new-large.png", true,  2,  "SET INK LIMITS...", "SET INK LIMITATION TIP"},
        {1, 2, ":/status-nok-large.png", true,  0,  "SET PROFILE...",    "SET PROFILE TIP"},
        {1, 7, ":/status-nok-large.png", true,  0,  "SET PROFILE...",    "SET PROFILE TIP"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The configuration is changed before the status is set, because the button depends on
        // both. With status 1, configuration 2 already has its ink limitation and asks for a
        // profile (mode 0), while configuration 1 asks for ink limits (mode 2). With status 2 or 7
        // the same configuration 1 asks for a profile, although its limitation is still missing.
        ASSERT_TRUE(press("WS-1")->setCurrentCalibration(configuration("WS-1", c.current)));
        icon->setStatus(c.status);
        EXPECT_EQ(icon->lightPath(), c.light) << c.status;
        EXPECT_EQ(icon->statusLight().toImage(), QPixmap(QString::fromLatin1(c.light)).toImage()) << c.status;
        EXPECT_EQ(!icon->button()->isHidden(), c.shown) << c.status;
        // A mode of -1 or a null tip means that the value is not checked, as the button is hidden
        // in that case.
        if (c.mode >= 0)
            EXPECT_EQ(icon->buttonMode(), c.mode) << c.status;
        EXPECT_EQ(icon->button()->text(), *c.text ? translateToQString(c.text) : QString()) << c.status;
        if (c.tip)
            EXPECT_EQ(icon->button()->toolTip(), translateToQString(c.tip)) << c.status;
    }
    // Modes other than 0 and 2 change nothing.
    icon->setButtonMode(5);
    EXPECT_EQ(icon->buttonMode(), 5);
    EXPECT_EQ(icon->button()->text(), translateToQString("SET PROFILE..."));
}

TEST_F(PressCardTest, PressWithoutConfigurationsShowsRedLightAndSetProfile)
{
    // Renaming the section hands configuration 5 to another press id, which leaves OTHER-2 in
    // place but without any configuration.
    editFrontEnd("[configuration OTHER-2 5]", "[configuration GONE-3 5]");
    ASSERT_FALSE(press("OTHER-2")->currentCalibration());
    DigitalPressIconIndexWidget* other = card(press("OTHER-2"));
    // The test sets no status here: the card has to choose the red light and show the button by
    // itself when there is no configuration.
    EXPECT_EQ(other->iconWidget()->lightPath(), ":/status-nok-large.png");
    EXPECT_FALSE(other->iconWidget()->button()->isHidden());
    EXPECT_EQ(other->iconWidget()->button()->text(), translateToQString("SET PROFILE..."));
    DigitalPressParamsWidget* params = other->paramsWidget();
    // These rows depend on a configuration and stay empty without one. That differs from a
    // configuration without a profile, whose row reads "<NONE>" in grey. Name, servers and type
    // come from the press itself and are therefore not in this list.
    for (ElidingLabel* label : {params->substrateLabel(), params->printDimensionsLabel(), params->inkSetLabel(),
                                params->profileLabel(), params->inkLimitationLabel(), params->setUpLabel(),
                                params->lastLineLabel(), params->screeningLabel(), params->inkTypeLabel()})
        EXPECT_TRUE(label->text().isEmpty()) << label->text().toStdString();
    EXPECT_TRUE(other->unfinishedTasksWidget()->textLabel()->text().isEmpty());
}

TEST_F(PressCardTest, LightSitsOnThePictureCorner)
{
    // Built outside a card, so that no layout interferes with the resize below.
    DigitalPressIconWidget standalone(nullptr, nullptr);
    standalone.setPress(press("WS-1"));
    DigitalPressIconWidget* icon = &standalone;
    const QSize picture = icon->pressPicture().size(), light = icon->statusLight().size();
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_FALSE(light.isEmpty());
    // The middle of the light lies on the lower right corner of the picture, so half of it sticks
    // out on each side. With a picture 100 wide and a light 20 wide the hint would be 110.
    EXPECT_EQ(icon->sizeHint(), QSize(picture.width() + light.width() / 2, picture.height() + light.height() / 2));
    // The extra room makes the placement visible; at exactly the hinted size the picture would
    // simply start at the left edge.
    icon->resize(icon->sizeHint() + QSize(30, 10));
    const QRect area = icon->rect();
    const QPoint p = icon->pictureOrigin(area), l = icon->lightOrigin(area);
    // Picture and overhanging half light are centred together across the width, so the extra 30
    // pixels move the picture about 15 to the right. The height is not centred: the extra 10
    // pixels stay below and y remains 0.
    EXPECT_EQ(p, QPoint(int((area.width() - light.width() / 2.0) / 2.0 - picture.width() / 2.0), 0));
    // Origins are whole pixels while half the light may not be, hence the tolerance of one pixel.
    EXPECT_NEAR(l.x() + light.width() / 2.0, p.x() + picture.width(), 1.0);
    EXPECT_NEAR(l.y() + light.height() / 2.0, p.y() + picture.height(), 1.0);
    // The light is drawn there: its middle pixel shows on the card.
    const QImage shown = icon->grab().toImage();
    const QPoint centre = l + QPoint(light.width() / 2, light.height() / 2);
    const QColor expected = icon->statusLight().toImage().pixelColor(light.width() / 2, light.height() / 2);
    // The grabbed image counts device pixels, so on a scaled screen the point has to be multiplied
    // by the ratio. rgb() leaves out the alpha value, as the card is opaque where the light has
    // been drawn.
    EXPECT_EQ(shown.pixelColor(centre * shown.devicePixelRatio()).rgb(), expected.rgb());
}

TEST_F(PressCardTest, ParametersPanelShowsPressAndCurrentConfiguration)
{
    DigitalPressParamsWidget* params = card(press("WS-1"))->paramsWidget();
    const DigitalPressCalibrationModelPtr current = configuration("WS-1", 2);
    ASSERT_EQ(press("WS-1")->currentCalibration(), current);
    // clang-format off
    const struct { const char* what; ElidingLabel* label; QString text; } cases[] = {
        {"press name",    params->pressNameLabel(),   "Press One"},
        {"press server",  params->pressServerLabel(), "PS1"},
        {"dfe server",    params->dfeServerLabel(),   "DFE1"},
        {"type",          params->typeLabel(),        QString::fromStdString(press("WS-1")->pressType())},
        {"substrate",     params->substrateLabel(),   QString::fromStdString(current->substrateDisplayName())},
        {"ink set",       params->inkSetLabel(),      QString::fromStdString(current->inkSetName())},
        {"screening",     params->screeningLabel(),   QString::fromStdString(current->screeningDisplayName())},
        {"ink type",      params->inkTypeLabel(),     QString::fromStdString(current->inkTypeDisplayName())},
        {"ink limits",    params->inkLimitationLabel(), "Limit 300"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.label->text(), c.text) << c.what;
    EXPECT_EQ(colourOf(params->pressServerLabel()), QColor(Qt::black).name());
    EXPECT_EQ(colourOf(params->inkLimitationLabel()), QColor(Qt::black).name());
    EXPECT_FALSE(params->printDimensionsLabel()->text().isEmpty());
    // findChild searches by object name and not by the visible text, so this name has to stay even
    // if the link gets another caption.
    ASSERT_NE(params->findChild<QLabel*>(QStringLiteral("SELECT...")), nullptr);
    EXPECT_EQ(params->configurationLink(), params->findChild<QLabel*>(QStringLiteral("SELECT...")));

    // Every row label of the form, in order.
    auto* form = qobject_cast<QFormLayout*>(params->layout());
    ASSERT_NE(form, nullptr);
    QStringList labels;
    // Rows without a label item or with something other than a QLabel are skipped. Trimming keeps
    // padding around a label out of the comparison.
    for (int row = 0; row < form->rowCount(); ++row)
        if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole))
            if (auto* label = qobject_cast<QLabel*>(item->widget()))
                labels << label->text().trimmed();
    const QStringList expected = {translateToQString("PRESS NAME:"),
                                  translateToQString("PRESS SERVER NAME:"),
                                  translateToQString("DFE SERVER NAME:"),
                                  translateToQString("TYPE:"),
                                  translateToQString("CONFIGURATION:"),
                                  translateToQString("SUBSTRATE:"),
                                  translateToQString("PRINT DIMENSIONS:"),
                                  translateToQString("INKSET:"),
                                  translateToQString("INK LIMITATION SET:"),
                                  translateToQString("PROFILE:"),
                                  translateToQString("LAST SET UP ON:"),
                                  translateToQString("INK TYPE:"),
                                  translateToQString("SCREENING:"),
                                  translateToQString("PRINT SETTINGS:"),
                                  QString()};
    EXPECT_EQ(labels, expected);

    // OTHER-2 names no press server and does not limit inks.
    DigitalPressParamsWidget* other = card(press("OTHER-2"))->paramsWidget();
    // Two different reasons for a grey text: the press names no server, or the ink limitation does
    // not apply to it. A limitation that could be set but is not reads "<NONE>" instead.
    EXPECT_EQ(other->pressServerLabel()->text(), translateToQString("<NOT AVAILABLE>"));
    EXPECT_EQ(colourOf(other->pressServerLabel()), grey());
    EXPECT_EQ(other->inkLimitationLabel()->text(), translateToQString("<NOT APPLICABLE>"));
    EXPECT_EQ(colourOf(other->inkLimitationLabel()), grey());
}

TEST_F(PressCardTest, ProfileRowAndLastLineFollowTheAssignedProfile)
{
    // Has to come before card, which fills the panel from whatever configuration is current at
    // that moment.
    ASSERT_TRUE(press("WS-1")->setCurrentCalibration(configuration("WS-1", 1)));
    ASSERT_FALSE(configuration("WS-1", 1)->profile());
    DigitalPressParamsWidget* params = card(press("WS-1"))->paramsWidget();
    EXPECT_EQ(params->profileLabel()->text(), translateToQString("<NONE>"));
    EXPECT_EQ(colourOf(params->profileLabel()), grey());
    EXPECT_TRUE(params->lastLineLabel()->text().isEmpty());
    EXPECT_EQ(params->inkLimitationLabel()->text(), translateToQString("<NONE>"));
    EXPECT_EQ(colourOf(params->inkLimitationLabel()), grey());
    // The expected text comes from the shared function, so the check does not depend on how a date
    // or a missing set-up is worded.
    EXPECT_EQ(params->setUpLabel()->text(), configurationSetUpText(configuration("WS-1", 1)));
}

TEST_F(PressCardTest, WithoutInkLimitingPressesThePanelHasNoInkLimitationRow)
{
    // The row depends on whether any press limits inks, not on the press of the card. OTHER-2 does
    // not limit inks and still has the label as long as WS-1 does.
    editFrontEnd("inklimitation = 1", "inklimitation = 0");
    ASSERT_FALSE(anyPressSupportsInkLimitation());
    DigitalPressParamsWidget* params = card(press("WS-1"))->paramsWidget();
    auto* form = qobject_cast<QFormLayout*>(params->layout());
    for (int row = 0; row < form->rowCount(); ++row)
        if (QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole))
            if (auto* label = qobject_cast<QLabel*>(item->widget()))
                EXPECT_NE(label->text().trimmed(), translateToQString("INK LIMITATION SET:"));
    // The label exists even without its row, so the accessor can be used in both cases; it is just
    // kept hidden.
    EXPECT_TRUE(params->inkLimitationLabel()->isHidden());
}

TEST_F(PressCardTest, CardsSendTheirEventCodes)
{
    ASSERT_TRUE(press("WS-1")->setCurrentCalibration(configuration("WS-1", 1)));
    DigitalPressIconIndexWidget* ws = card(press("WS-1"));
    // Configuration 1 has no ink limitation, so status 1 puts the button into the mode for ink
    // limits.
    ws->iconWidget()->setStatus(1);
    ASSERT_EQ(ws->iconWidget()->buttonMode(), PressCardSetInkLimits);
    // A click sends the button's mode as the event code, so this one records 2. After the change
    // to status 2 the mode is 0, and the same button records 0.
    ws->iconWidget()->button()->click();
    ws->iconWidget()->setStatus(2);
    ws->iconWidget()->button()->click();
    // Emitting the signal stands in for a mouse click on the link. It reports code 1, in the same
    // number range as the button modes, so a new mode must not reuse that number.
    Q_EMIT ws->paramsWidget()->configurationLink()->linkActivated(QStringLiteral("SelectCurrentConfiguration"));
    EXPECT_EQ(m_codes, (std::vector<int>{2, 0, 1}));
}

TEST_F(PressCardTest, UnfinishedTaskLineNamesTheTaskOfTheCurrentConfiguration)
{
    auto refine = boost::make_shared<VisualRefineSpotColorsRecord>(-1, 3, Keywords::DateTime(2026, 5, 6, 0));
    refine->DigitalPressId = "WS-1";
    refine->CmsId = 2;
    // Stored before the card is made, because the task line is filled together with the rest of
    // the card.
    incompleteWorkModel()->storeRefineSpotColorsRecord(configuration("WS-1", 2), refine);
    DigitalPressIconIndexWidget* ws = card(press("WS-1"));
    EXPECT_EQ(ws->unfinishedTasksWidget()->textLabel()->text(), QString::fromStdString(refine->title()));
    EXPECT_EQ(ws->unfinishedTasksWidget()->iconWidget()->configuration(), configuration("WS-1", 2));
    // The record belongs to a configuration of WS-1, so the card of another press must keep its
    // line empty.
    EXPECT_TRUE(card(press("OTHER-2"))->unfinishedTasksWidget()->textLabel()->text().isEmpty());
}

TEST_F(PressCardTest, DelegateMakesFixedSizeCardsAndRefreshesThem)
{
    DigitalPressIconIndexWidgetDelegate delegate(&m_owner);
    // Both flags start with the opposite of the expected value, so a flag that the delegate does
    // not write would fail the check.
    bool growWidth = true, growHeight = false;
    EXPECT_EQ(delegate.indexWidgetGeometry(&growWidth, &growHeight), QSize(370, 370));
    EXPECT_FALSE(growWidth);
    EXPECT_TRUE(growHeight);
    EXPECT_EQ(delegate.selectionStyle(QModelIndex()), 1);
    EXPECT_TRUE(delegate.framed());
    EXPECT_FALSE(delegate.hoverEffect());

    DigitalPressIconIndexWidget* ws = card(press("WS-1"));
    // Plants a text that no configuration supplies; only a real refill from the models can replace
    // it.
    ws->paramsWidget()->substrateLabel()->setText(QStringLiteral("stale"));
    // The call goes to the fixture's delegate, because the local one above has not made any card.
    // The pointer is set by now, as card was called before.
    m_delegate->refreshCards();
    EXPECT_EQ(ws->paramsWidget()->substrateLabel()->text(),
              QString::fromStdString(configuration("WS-1", 2)->substrateDisplayName()));
}

} // namespace
