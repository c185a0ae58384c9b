/*
 * Drives ProfileAssignInksWidget the way a user would, with the ink chooser replaced by a recorder
 * so that no dialog opens. The fixture hooks the widget's signal and the chooser: m_calls gathers
 * what the widget asked, m_assigned what it announced, and m_answer is what the chooser hands
 * back. A test sets a profile with its inks, then reads cells, link texts or painted pixels, or
 * clicks a row and looks at the recorded calls. The chooser hook is static and shared by all
 * widgets, so it is set in SetUp and cleared in TearDown.
 */
#include "Transport/ICCProfileImporter.h"

#include "Imported/HueCoreShared/InkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Models/ProfilesModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/ListView.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Opens the protected area widths to the test.
class NameCellProbe : public AssignProfileInkNameItemDelegate
{
public:
    using AssignProfileInkNameItemDelegate::AssignProfileInkNameItemDelegate;
    using AssignProfileInkNameItemDelegate::leftWidth;
    using AssignProfileInkNameItemDelegate::rightWidth;
};

// One request for an ink as the replaced chooser received it. The filter is kept by value so that
// a test can still call it after the click has returned.
struct ChooserCall
{
    QString message;
    ColorObjectItemFilter filter;
    // Holding the pointer keeps the context alive, so comparing two calls compares the identity of
    // the objects and not just their equal names.
    boost::shared_ptr<ColorObjectsSelectorContext> context;
};

class ProfileAssignInksWidgetTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, which is why the tests use
        // m_offset and m_widget without checking them. TearDown still runs then, and resetting an
        // empty m_widget does no harm.
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        m_offset = findProfile("Offset CMYK");
        ASSERT_TRUE(m_offset);
        m_widget = std::make_unique<ProfileAssignInksWidget>(nullptr);
        m_widget->inkAssigned.connect(
            [this](unsigned channel, const InkModelPtr& ink) { m_assigned.emplace_back(channel, ink); });
        ProfileAssignInksWidget::inkChooser() = [this](QWidget*, const QString& message,
                                                       const ColorObjectItemFilter& filter,
                                                       const boost::shared_ptr<ColorObjectsSelectorContext>& context) {
            m_calls.push_back({message, filter, context});
            // An empty m_answer, the state at the start of a test, plays the user who cancels the
            // dialog.
            return m_answer;
        };
    }
    void TearDown() override
    {
        // The stored function captures this fixture, so leaving it in place would let a later call
        // reach a destroyed object.
        ProfileAssignInksWidget::inkChooser() = nullptr;
        m_widget.reset();
        ColourSettingsTest::TearDown();
    }

    // An ink of no book, as the ICC importer proposes for an unnamed channel.
    static InkModelPtr placeholderInk()
    {
        TInk* cyan = TIDB_GetInk("process", "cyan");
        EXPECT_TRUE(cyan);
        return inkModelFromHandle(cyan, "CHANNEL 0");
    }

    // listView()->model() gives the list's own model with its columns(); the qualified QTableView
    // call reaches the Qt item model, whose index() is needed here.
    QModelIndex cell(int row, int column) const
    {
        return m_widget->listView()->QTableView::model()->index(row, column);
    }

    // Shows the widget and returns the view's pixels.
    QImage shown()
    {
        // The 700 pixels leave room for both columns, 300 and 200 wide. Pending layout and paint
        // events must run before the grab. Callers look up visualRect positions directly in this
        // image, which presumes one image pixel per widget unit.
        m_widget->resize(700, 300);
        m_widget->show();
        QApplication::processEvents();
        return m_widget->listView()->viewport()->grab().toImage();
    }

    // Sends move, press and release to the centre of the name cell, in the order a real mouse
    // gives them. sendEvent returns after delivery, so m_calls and m_assigned are up to date when
    // this returns. Call shown() first so that the rows are laid out.
    void click(int row)
    {
        QWidget* viewport = m_widget->listView()->viewport();
        const QPoint at = m_widget->listView()->visualRect(cell(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        // Qt's second button argument lists what is still held after the event: the left button
        // caused the release, but none is down any more.
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

    ProfileModelPtr m_offset;
    std::unique_ptr<ProfileAssignInksWidget> m_widget;
    std::vector<std::pair<unsigned, InkModelPtr>> m_assigned;
    std::vector<ChooserCall> m_calls;
    InkModelPtr m_answer;
};

// Titles are compared through translateToQString, so the test does not depend on the language.
// Rows follow the channel order, cyan first and black last, which lets the other tests use a row
// number as a channel number.
TEST_F(ProfileAssignInksWidgetTest, ColumnsShowTheInkNameAndBookOnly)
{
    m_widget->setProfile(m_offset, m_offset->inks());
    const auto& columns = m_widget->listView()->model()->columns();
    struct Column
    {
        const char* title;
        int width;
    };
    const Column expected[] = {{"NAME", 300}, {"INK BOOK", 200}};
    ASSERT_EQ(columns.size(), 2u);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i]->title(), translateToQString(expected[i].title)) << i;
        EXPECT_EQ(columns[i]->width(), expected[i].width) << i;
    }
    EXPECT_TRUE(dynamic_cast<AssignProfileInkNameColumnDelegate*>(columns[0].get()));
    EXPECT_TRUE(dynamic_cast<AssignProfileInkBookColumnDelegate*>(columns[1].get()));

    const std::vector<InkModelPtr> inks = m_widget->assignedInks();
    ASSERT_EQ(inks.size(), 4u);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(cell(row, 0).data(Qt::DisplayRole).toString().toStdString(), inks[row]->displayName());
        EXPECT_EQ(cell(row, 1).data(Qt::DisplayRole).toString().toStdString(), inks[row]->bookDisplayName());
        EXPECT_FALSE(columns[0]->data(cell(row, 0), Qt::ToolTipRole).isValid());
        EXPECT_FALSE(columns[1]->data(cell(row, 1), Qt::DecorationRole).isValid());
    }
    EXPECT_EQ(inks[0]->name(), "cyan");
    EXPECT_EQ(inks[3]->name(), "black");
}

// Read-only and locked differ. A read-only list keeps its link texts but gives the link area no
// width, while a locked list has empty texts and keeps the width. Neither shows the pointing
// cursor.
TEST_F(ProfileAssignInksWidgetTest, LinkReadsAssignForAPlaceholderChangeOtherwiseAndNothingWhenLocked)
{
    const InkModelPtr placeholder = placeholderInk();
    ASSERT_TRUE(placeholder && placeholder->isInUnsaveableBook() && !placeholder->isMissing());
    std::vector<InkModelPtr> inks = m_offset->inks();
    inks[1] = placeholder;

    NameCellProbe probe(m_widget->listView(), m_widget.get());
    const QStyleOptionViewItem option;
    struct Case
    {
        const char* profile;
        bool readOnly;
        const char* link[2]; // rows 0 and 1
        bool pointing;
    };
    const Case cases[] = {
        {"Offset CMYK", false, {"CHANGE", "ASSIGN"}, true},
        {"Offset CMYK", true, {"CHANGE", "ASSIGN"}, false}, // the link area is gone
        {"Octavane Press", false, {"", ""}, false},         // extended gamut: locked
        {"sRGB", false, {"", ""}, false},                   // monitor profile of RGB inks: locked
    };
    for (const Case& c : cases) {
        const ProfileModelPtr profile = findProfile(c.profile);
        ASSERT_TRUE(profile) << c.profile;
        // Compares pointers, so it relies on findProfile returning the same model object for the
        // same name. Otherwise row 1 would hold the profile's own ink and not the placeholder.
        std::vector<InkModelPtr> shown = profile == m_offset ? inks : profile->inks();
        // The widget is shared by all cases, so both settings are made anew; the third case would
        // otherwise inherit read-only from the second.
        m_widget->setReadOnly(c.readOnly);
        m_widget->setProfile(profile, shown);
        for (int row = 0; row < 2; ++row)
            EXPECT_EQ(probe.linkText(cell(row, 0)), *c.link[row] ? translateToQString(c.link[row]) : QString())
                << c.profile << " row " << row;
        EXPECT_EQ(m_widget->listView()->isPointingCursorEnabled(), c.pointing) << c.profile;
        EXPECT_EQ(probe.leftWidth(option, cell(0, 0)), 24);
        EXPECT_EQ(probe.rightWidth(option, cell(0, 0)), c.readOnly ? 0 : probe.linkTextWidth() + 8) << c.profile;
    }
    EXPECT_GT(probe.linkTextWidth(), 0);
}

TEST_F(ProfileAssignInksWidgetTest, SwatchShowsTheInkColourAndAMissingInkTheMissingIcon)
{
    const InkModelPtr missing = findOrCreateInkModel("Spot", "Far Red", true);
    ASSERT_TRUE(missing && missing->isMissing());
    std::vector<InkModelPtr> inks = m_offset->inks();
    inks[2] = missing;
    m_widget->setProfile(m_offset, inks);
    EXPECT_TRUE(m_widget->hasMissingInk());
    // One missing ink locks the whole list, yet the other rows still paint their swatches, as the
    // pixels below show.
    EXPECT_TRUE(m_widget->isLocked());
    const QImage pixels = shown();

    // With a row starting at x = 0 the swatch centre is (23 + 1) / 2 = 12, so 16 pixels run from 4
    // to 19 inside the 24 pixel left area. A row 30 high has bottom - top = 29 and its centre at
    // 15.
    const auto swatchCentre = [this](int row) {
        const QRect r = m_widget->listView()->visualRect(cell(row, 0));
        const int x = (r.left() + 23 - r.left() + 1) / 2 + r.left();
        const int y = (r.bottom() - r.top() + 1) / 2 + r.top();
        return QPoint(x, y);
    };
    for (int row : {0, 1, 3}) {
        const std::array<double, 3> rgb = inks[row]->rgb();
        // The factor 255.9999 takes 1.0 to 255, never 256, and 0.5 to 127. The comparison is
        // exact, so the painting must round in the same way.
        const QColor expected(int(rgb[0] * 255.9999), int(rgb[1] * 255.9999), int(rgb[2] * 255.9999));
        const QPoint at = swatchCentre(row);
        EXPECT_EQ(pixels.pixelColor(at), expected) << "row " << row;
        // 16 pixels wide, from 8 left of the centre.
        EXPECT_EQ(pixels.pixelColor(at + QPoint(-8, -8)), expected) << "row " << row;
        EXPECT_EQ(pixels.pixelColor(at + QPoint(7, 7)), expected) << "row " << row;
        EXPECT_NE(pixels.pixelColor(at + QPoint(9, 0)), expected) << "row " << row;
    }
    const QImage icon = QPixmap(QStringLiteral(":/SmallMissingIcon.png")).toImage();
    ASSERT_FALSE(icon.isNull());
    const QPoint at = swatchCentre(2);
    const QImage drawn = pixels.copy(QRect(at - QPoint(8, 8), QSize(16, 16)));
    // Counts the opaque icon pixels found unchanged in the row; translucent ones blend with the
    // background and cannot be compared. More than 16 of the 256 have to match.
    int same = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (icon.pixelColor(x, y).alpha() == 255 && icon.pixelColor(x, y) == drawn.pixelColor(x, y))
                ++same;
    EXPECT_GT(same, 16);
}

TEST_F(ProfileAssignInksWidgetTest, ClickOffersTheSelectorWithTheRowInksDisabledAndTakesTheChoice)
{
    m_widget->setProfile(m_offset, m_offset->inks());
    shown();
    m_answer = findInk("process", "orange");
    ASSERT_TRUE(m_answer);
    // Read before the click, because the click replaces the ink of row 0 and with it the name in
    // the message.
    const std::string cyan = m_widget->assignedInks()[0]->displayName();

    click(0);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].message,
              translateToQString("SELECT AN INK TO REPLACE PROFILE CHANNEL '%1':").arg(QString::fromStdString(cyan)));
    ASSERT_FALSE(m_calls[0].filter.empty());
    for (const InkModelPtr& row : m_offset->inks())
        EXPECT_TRUE(m_calls[0].filter(row)) << row->name();
    // Row 0 already holds this ink by now, so a false answer shows that the filter works on the
    // rows as they were when the chooser opened.
    EXPECT_FALSE(m_calls[0].filter(m_answer));
    ASSERT_EQ(m_assigned.size(), 1u);
    EXPECT_EQ(m_assigned[0].first, 0u);
    EXPECT_EQ(m_assigned[0].second, m_answer);
    EXPECT_EQ(m_widget->assignedInks()[0], m_answer);

    // Cancelled: the row stays and nothing is announced.
    m_answer.reset();
    click(1);
    EXPECT_EQ(m_calls.size(), 2u);
    EXPECT_EQ(m_assigned.size(), 1u);
    EXPECT_EQ(m_widget->assignedInks()[1]->name(), "magenta");

    // Read-only: the click never reaches the selector.
    m_widget->setReadOnly(true);
    click(2);
    EXPECT_EQ(m_calls.size(), 2u);
}

// Each list has its selector context, "select ink channel", so the selector
// opens on the section last used from that list, not from another pane's.
TEST_F(ProfileAssignInksWidgetTest, EachListChoosesWithItsOwnSelectorContext)
{
    ProfileAssignInksWidget other(nullptr);
    for (ProfileAssignInksWidget* widget : {m_widget.get(), &other, m_widget.get()})
        widget->setProfile(m_offset, m_offset->inks());
    // Calling chooseInkForRow directly needs no layout or mouse position. m_answer is empty here,
    // so the rows stay as they are.
    m_widget->chooseInkForRow(0);
    other.chooseInkForRow(0);
    m_widget->chooseInkForRow(1);
    ASSERT_EQ(m_calls.size(), 3u);
    ASSERT_TRUE(m_calls[0].context && m_calls[1].context);
    EXPECT_EQ(m_calls[0].context->name, "select ink channel");
    EXPECT_EQ(m_calls[1].context->name, "select ink channel");
    EXPECT_NE(m_calls[0].context, m_calls[1].context);
    EXPECT_EQ(m_calls[2].context, m_calls[0].context);
}

// An answer is ready, so a chooser call would have changed the row; the empty lists prove that the
// request stops before the chooser.
TEST_F(ProfileAssignInksWidgetTest, MissingInkRowCannotBeReassigned)
{
    std::vector<InkModelPtr> inks = m_offset->inks();
    inks[0] = findOrCreateInkModel("Spot", "Far Red", true);
    m_widget->setProfile(m_offset, inks);
    m_answer = findInk("process", "orange");
    m_widget->chooseInkForRow(0);
    EXPECT_TRUE(m_calls.empty());
    EXPECT_TRUE(m_assigned.empty());
    EXPECT_FALSE(m_widget->listView()->isPointingCursorEnabled());
}

// One ink for four channels cannot be matched to rows, so the list falls back to what
// inksForImport gives for the profile. Without a profile there are no rows, and the list counts as
// unlocked.
TEST_F(ProfileAssignInksWidgetTest, InkCountOtherThanTheChannelsShowsTheProfilesOwnInks)
{
    m_widget->setProfile(m_offset, {findInk("process", "orange")});
    const std::vector<InkModelPtr> own = inksForImport(m_offset);
    const std::vector<InkModelPtr> shown = m_widget->assignedInks();
    ASSERT_EQ(shown.size(), 4u);
    ASSERT_EQ(own.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(shown[i]->name(), own[i]->name()) << i;

    m_widget->setProfile(nullptr, {});
    EXPECT_TRUE(m_widget->assignedInks().empty());
    EXPECT_FALSE(m_widget->isLocked());
}

} // namespace
