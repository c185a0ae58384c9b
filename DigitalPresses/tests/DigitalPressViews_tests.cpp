/*
 * Checks how a press configuration is presented, searched and chosen. The detail tests fill a view
 * through setColorObject and compare its labels with texts derived from the same model objects, so
 * they follow the fixture's data. The last-line test shows a real panel and measures its geometry,
 * which has to wait until pending layout events have run. The selector test drives a modal dialog
 * from a timer queued beforehand, since the call that opens it doesn't return until the dialog
 * closes. The column test needs no session at all.
 */
#include "DigitalPresses/DigitalPressViews.h"
#include "DigitalPresses/PressVerbs.h"
#include "DigitalPresses/UnfinishedPressTasks.h"
#include "DigitalPresses/tests/PressSessionFixture.h"

#include "AppServices/InkSetNames.h"
#include "Models/DigitalPressCalibrationModel.h"
#include "Models/DigitalPressModel.h"
#include "Models/PressDeviceHistory.h"
#include "Models/ProfileModel.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/SelectedColorObjectViews.h"
#include "View/SelectorSectionListView.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ColumnDelegate.h"
#include "Widgets/Labels.h"

#include <QApplication>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QTimer>
#include <QLabel>

#include <iterator>

#include <gtest/gtest.h>

namespace {

using namespace PressSessionsTest;

using DetailsViewTest = SessionTest;

TEST_F(DetailsViewTest, StatusIconsByStatus)
{
    // Statuses 0 to 2 have an icon. A value on either side of that range, such as -1 or 3, must
    // give an empty path and not fall back to one of the icons.
    const struct
    {
        int status;
        const char* path;
    } cases[] = {
        {0, ":/status-ok-16h.png"}, {1, ":/status-new-16h.png"}, {2, ":/status-nok-16h.png"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(configurationStatusIconPath(c.status), QString::fromLatin1(c.path)) << c.status;
}

TEST_F(DetailsViewTest, RowsAreLabelledInOrder)
{
    DigitalPressCalibrationDetailsView view(nullptr);
    auto* form = qobject_cast<QFormLayout*>(view.layout());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->verticalSpacing(), 2);
    EXPECT_EQ(form->horizontalSpacing(), 6);
    // 33 is Qt::AlignLeft (1) plus Qt::AlignTop (32), compared as a plain integer.
    EXPECT_EQ(int(form->formAlignment()), 33);
    const char* const keys[] = {"PRESS (LOWERCASE)",
                                "TYPE (LOWERCASE)",
                                "INKSET (LOWERCASE)",
                                "SUBSTRATE (LOWERCASE)",
                                "PRINT DIMENSIONS (LOWERCASE)",
                                "STATUS (LOWERCASE)",
                                "PROFILE (LOWERCASE)",
                                ""};
    // Captions and their placement are reached through DetailsFormLayout, so the layout must be
    // that type. The size check then keeps the indexing in the loop within bounds.
    auto* details = dynamic_cast<DetailsFormLayout*>(form);
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->captionLabels().size(), 8u);
    for (int row = 0; row < 8; ++row) {
        QLabel* label = details->captionLabels()[std::size_t(row)];
        // An empty key is compared with an empty QString directly and isn't sent through the
        // translation.
        EXPECT_EQ(label->text(), *keys[row] ? translateToQString(keys[row]) : QString()) << row;
        EXPECT_TRUE(label->font().bold()) << row;
    }
    // Each caption comes before its value, beside it or on a line of its own.
    const QLabel* const values[] = {view.pressLabel(), view.typeLabel(), view.inkSetLabel(), view.substrateLabel(),
                                    view.printDimensionsLabel()};
    // values[row] belongs to captionLabels()[row], so both must keep the same order. The loop
    // covers the first five rows.
    for (std::size_t row = 0; row < std::size(values); ++row) {
        int captionRow = -1, valueRow = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(details->captionLabels()[row], &captionRow, &role);
        // This call overwrites the role set for the caption, so the role check below is about the
        // value label.
        form->getWidgetPosition(const_cast<QLabel*>(values[row]), &valueRow, &role);
        // A caption beside its value shares the row; a caption above pushes the value down by one.
        // For a caption in row 3 the value is expected in row 3, or in row 4 when the caption is
        // above.
        EXPECT_EQ(valueRow, captionRow + (details->isCaptionAbove(details->captionLabels()[row]) ? 1 : 0)) << row;
        EXPECT_EQ(role, QFormLayout::FieldRole) << row;
    }
}

TEST_F(DetailsViewTest, ShowsTheConfigurationAndClears)
{
    DigitalPressCalibrationDetailsView view(nullptr);
    const DigitalPressCalibrationModelPtr withProfile = configuration("WS-1", 2);
    // The profile row and the last line are compared below, which needs a configuration that has a
    // profile.
    ASSERT_TRUE(withProfile->profile());
    view.setColorObject(withProfile);
    // clang-format off
    const struct { const char* what; QLabel* label; QString text; } cases[] = {
        {"press",      view.pressLabel(),           QString::fromStdString(press("WS-1")->name())},
        {"type",       view.typeLabel(),            QString::fromStdString(press("WS-1")->pressType())},
        {"ink set",    view.inkSetLabel(),          QString::fromStdString(withProfile->inkSetName())},
        {"substrate",  view.substrateLabel(),       QString::fromStdString(withProfile->substrateDisplayName())},
        {"dimensions", view.printDimensionsLabel(), formatPrintDimensions(withProfile->printDimensions())},
        {"status",     view.statusTextLabel(),      QString::fromStdString(withProfile->profileStatusText())},
        {"profile",    view.profileLabel(),         configurationSetUpText(withProfile)},
        {"last line",  view.lastLineLabel(),        lastProfileUpdateText(withProfile)},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.label->text(), c.text) << c.what;
    // QPixmap has no equality operator, so the icons are compared pixel by pixel as images.
    EXPECT_EQ(view.statusIconLabel()->pixmap().toImage(),
              QPixmap(configurationStatusIconPath(withProfile->profileStatus())).toImage());

    // Without a profile: the new icon and no last line.
    const DigitalPressCalibrationModelPtr without = configuration("WS-1", 1);
    // Both conditions belong to the fixture: if its data changed, the test stops here and doesn't
    // report a misleading icon failure.
    ASSERT_FALSE(without->profile());
    ASSERT_EQ(without->profileStatus(), 1);
    // The view still holds the first configuration, so an empty last line also shows that its old
    // text was removed.
    view.setColorObject(without);
    EXPECT_EQ(view.statusIconLabel()->pixmap().toImage(), QPixmap(":/status-new-16h.png").toImage());
    EXPECT_TRUE(view.lastLineLabel()->text().isEmpty());

    // A press is not a configuration: the labels stay.
    view.setColorObject(press("OTHER-2"));
    EXPECT_EQ(view.substrateLabel()->text(), QString::fromStdString(without->substrateDisplayName()));

    view.clear();
    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (QLabel* label : {static_cast<QLabel*>(view.pressLabel()), static_cast<QLabel*>(view.typeLabel()),
                          static_cast<QLabel*>(view.inkSetLabel()), static_cast<QLabel*>(view.substrateLabel()),
                          static_cast<QLabel*>(view.printDimensionsLabel()), view.statusTextLabel(),
                          view.profileLabel(), view.lastLineLabel()})
        EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(view.statusIconLabel()->pixmap().isNull());
}

// The wrapped last line takes the lines its text needs at its width, and
// starts right under the row above it: never a blank line above or below.
void expectNoEmptyLineAroundLastLine(const DigitalPressCalibrationDetailsView& view, const char* when)
{
    // Call this after the pending layout events have run, as it reads the current geometry. A
    // failing ASSERT leaves just this helper, so the calling test carries on; "when" tells the
    // calls apart in the output.
    const QLabel* last = view.lastLineLabel();
    const QLabel* profile = view.profileLabel();
    ASSERT_FALSE(last->text().isEmpty()) << when;
    const QRect contents = last->contentsRect();
    // Measures the text wrapped at the label's inner width. The height of 10000 is merely room
    // enough that it doesn't limit the result.
    const int textHeight =
        last->fontMetrics().boundingRect(QRect(0, 0, contents.width(), 10000), Qt::TextWordWrap, last->text()).height();
    // The label may be taller than its text by its own margins and nothing else. A label 34 high
    // with contents 30 high has 4 of margin, so the text must measure exactly 30.
    EXPECT_EQ(last->height(), textHeight + last->height() - contents.height()) << when << ": width " << last->width();
    const auto* form = qobject_cast<const QFormLayout*>(view.layout());
    ASSERT_NE(form, nullptr);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. With the profile
    // label's bottom at 99 and the last line's top at 102 the gap is 2, which a vertical spacing
    // of 2 still allows.
    EXPECT_LE(last->geometry().top() - profile->geometry().bottom() - 1, form->verticalSpacing()) << when;
}

// Every configuration was set up by a calibration on 2 Feb 2026.
class CalibratedHistory : public PressDeviceHistory
{
public:
    // Installs itself as the global history for as long as it lives. The destructor sets the
    // global back to null and doesn't restore an earlier history, so two of these must not
    // overlap.
    CalibratedHistory() { setPressDeviceHistory(this); }
    ~CalibratedHistory() override { setPressDeviceHistory(nullptr); }
    bool lastHistoryActionDate(int, Action action, LocalDateTime& out) override
    {
        // Any action but a calibration has no date here, and out is then left untouched.
        if (action != Calibrate)
            return false;
        out = LocalDateTime(2026, 2, 2, 10, 15, 0);
        return true;
    }
};

TEST_F(DetailsViewTest, LastLineLeavesNoEmptyLineWhenTheNavigatorIsWidened)
{
    // Declared before the panel so that it is destroyed after it: the panel then never outlives
    // the history it was filled with.
    CalibratedHistory history;
    DigitalPressCalibrationSelectedItemView panel(nullptr);
    const DigitalPressCalibrationDetailsView& view = *panel.details();
    const DigitalPressCalibrationModelPtr withProfile = configuration("WS-1", 2);
    ASSERT_TRUE(withProfile->profile());
    panel.setColorObject(withProfile);
    // As in the navigator: the splitter keeps the panel's height while the
    // user drags its width.
    panel.resize(200, panel.sizeHint().height());
    panel.show();
    // Showing and resizing post layout events. Without this wait the geometry would still be that
    // of the earlier size.
    processEventsFor(20);
    expectNoEmptyLineAroundLastLine(view, "at the navigator's width");
    const int narrowHeight = view.lastLineLabel()->height();

    panel.resize(420, panel.height());
    processEventsFor(20);
    expectNoEmptyLineAroundLastLine(view, "widened");
    // Going from 200 to 420 wide must really save lines. Otherwise the check above could pass on a
    // text that never wrapped differently.
    EXPECT_LT(view.lastLineLabel()->height(), narrowHeight) << "one line at the wide width";

    // Without a profile there is no last line, nor an empty row for it.
    panel.setColorObject(configuration("WS-1", 1));
    processEventsFor(20);
    EXPECT_TRUE(view.lastLineLabel()->text().isEmpty());
    // isVisible() is also false for a child of a hidden window, so this says something only
    // because the panel was shown.
    EXPECT_FALSE(view.lastLineLabel()->isVisible());
    // A view 120 high has its last pixel row at 119, hence the minus 1: nothing may be reserved
    // below the profile row.
    EXPECT_EQ(view.minimumHeight() - 1, view.profileLabel()->geometry().bottom()) << "the profile row ends the rows";
    // The line was hidden for the configuration without a profile, so it must come back at its
    // full height.
    panel.setColorObject(withProfile);
    processEventsFor(20);
    expectNoEmptyLineAroundLastLine(view, "selected again");

    // The opposite direction: the label has to grow again, not keep the height it had when wide.
    panel.resize(200, panel.height());
    processEventsFor(20);
    expectNoEmptyLineAroundLastLine(view, "narrowed again");
}

TEST_F(DetailsViewTest, SearchTextsComeFromTheConfiguration)
{
    const DigitalPressCalibrationModelPtr current = configuration("WS-1", 2);
    // The search functions return a list; this wraps one expected text in the same form.
    const auto one = [](const std::string& text) { return std::vector<QString>{QString::fromStdString(text)}; };
    // A press searches by its current configuration; a configuration by itself.
    for (const boost::shared_ptr<ColorObjectModel>& object :
         {boost::shared_ptr<ColorObjectModel>(press("WS-1")), boost::shared_ptr<ColorObjectModel>(current)}) {
        EXPECT_EQ(pressTypeSearchTexts(object), one(press("WS-1")->pressType()));
        EXPECT_EQ(inkSetSearchTexts(object), one(inkSetName(current->inkSet(), 1)));
        EXPECT_EQ(substrateSearchTexts(object), one(current->substrateDisplayName()));
        EXPECT_EQ(profileSearchTexts(object), one(current->profile()->name()));
    }
    // A configuration without a profile, or no object at all, gives an empty list and not a list
    // holding an empty text.
    EXPECT_TRUE(profileSearchTexts(configuration("WS-1", 1)).empty());
    EXPECT_TRUE(substrateSearchTexts(nullptr).empty());

    // WS-1 2 has ink set 2 of the first numbering (CMYK + orange, 3),
    // WS-1 1 ink set 0.
    EXPECT_TRUE(inkSetFilterMatches(current, 3, false));
    EXPECT_FALSE(inkSetFilterMatches(current, 0, false));
    // The press matches through its current configuration, WS-1 2, and so by the same value 3.
    EXPECT_TRUE(inkSetFilterMatches(press("WS-1"), 3, false));
    EXPECT_FALSE(inkSetFilterMatches(nullptr, 3, false));
    EXPECT_TRUE(configurationInkSetFilterMatches(current, 3, true));
    EXPECT_FALSE(configurationInkSetFilterMatches(press("WS-1"), 2, false)) << "only configurations";
}

TEST_F(DetailsViewTest, SelectorChoosesAConfigurationOfThePressUnderThePressColumns)
{
    std::string rootTitle;
    std::vector<std::string> sections;
    // Queues the answer before the dialog is opened; the timer fires inside the dialog's own event
    // loop. accept is captured by value because pick() has returned by then, while the captured
    // locals of the test are still alive.
    const auto pick = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            auto* d = dynamic_cast<ColorObjectsSelectorDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no selector dialog is up";
                return;
            }
            const auto root = d->selectorView()->contents();
            rootTitle = root->name();
            // Cleared on each run, so that the second dialog's count doesn't include the first
            // one's sections.
            sections.clear();
            for (int i = 0; i < root->numChildren(); ++i)
                sections.push_back(root->child(i)->name());
            d->selectorView()->sectionList()->selectSection(root->childCollection(0));
            ColorObjectListView* list = d->selectorView()->itemList();
            // An index handed to a selection model must come from the model that the view shows,
            // so the item view's own model() is called explicitly.
            list->selectionModel()->select(list->QAbstractItemView::model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            accept ? d->accept() : d->reject();
        });
    };

    ColorObjectsSelectorDialog dialog;
    pick(true);
    const auto chosen = selectColorObject(&dialog, press("WS-1"), nullptr);
    EXPECT_EQ(rootTitle, "DIGITAL PRESS CONFIGURATIONS");
    EXPECT_EQ(sections, (std::vector<std::string>{"Press One (PS1)"}));
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(boost::dynamic_pointer_cast<DigitalPressCalibrationModel>(chosen));
    // The type alone would also accept a configuration of another press, so the chosen object is
    // looked up among this press's children.
    bool ofThePress = false;
    for (int i = 0; i < press("WS-1")->numChildren(); ++i)
        ofThePress = ofThePress || press("WS-1")->child(i) == chosen;
    EXPECT_TRUE(ofThePress);
    ASSERT_FALSE(dialog.columns().empty());
    EXPECT_EQ(dialog.columns()[0]->title(), translateToQString("SUBSTRATE"));

    // Without a press every press is a section; cancelling chooses none.
    ColorObjectsSelectorDialog all;
    // A row is selected this time too, so the null result comes from the rejection and not from an
    // empty selection.
    pick(false);
    EXPECT_FALSE(selectColorObject(&all, nullptr, nullptr));
    EXPECT_EQ(sections.size(), 2u);
}

// A plain TEST, as building the columns takes no session or model. Comparing whole vectors checks
// order and count together.
TEST(DigitalPressColumnSet, ListsSubstrateInkSetInkTypeScreeningProfileAndStatus)
{
    std::vector<QString> titles;
    for (const auto& column : createDigitalPressColumnDelegates())
        titles.push_back(column->title());
    std::vector<QString> expected;
    for (const char* key : {"SUBSTRATE", "INK SET", "INK TYPE", "SCREENING", "PROFILE NAME", "STATUS"})
        expected.push_back(translateToQString(key));
    EXPECT_EQ(titles, expected);
}

} // namespace
