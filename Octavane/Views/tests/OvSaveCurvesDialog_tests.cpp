/*
 * Drives the save dialog against real files in the fixture's curve folder and checks its rows, the
 * names it refuses, the set it writes and the messages it shows. The fixture builds seven-channel
 * work data, hands out curves on request and replaces the dialog's pause with a function that
 * records the milliseconds. Message boxes block their caller, so a recorder polls for them on a
 * timer, notes their text and accepts them. It has to exist before the call that may show a box.
 * Tests that need curves hand them out before they build the dialog, which takes its rows from the
 * work data.
 */
#include "Octavane/Views/OvSaveCurvesDialog.h"

#include "Models/CurveModel.h"
#include "Models/InkModel.h"
#include "Models/ProfileModel.h"
#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/TandemaWrapper.h"
#include "Octavane/Views/OctavaneListColumns.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "View/ColorObjectItemListModel.h"
#include "View/ColorObjectListView.h"
#include "View/TranslatedTexts.h"
#include "AppServices/tests/WriteFailures.h"
#include "Widgets/ItemLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace {

using OctavaneViewsTest::kCmykogv;

TCMS::InkSetInk ink(int n) { return static_cast<TCMS::InkSetInk>(n); }

// Collects the text and title of every message box shown while it lives.
class MessageRecorder
{
public:
    // A modal box runs its own event loop inside the call that shows it, so the test cannot go on
    // until the box closes. The timer still fires in that loop, and the handler accepts the box
    // from there.
    MessageRecorder()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            // With no modal widget, or one that is not a message box, the cast gives null and
            // nothing is touched, so the dialog under test is not closed by accident.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                titles << box->windowTitle();
                texts << box->text();
                box->accept();
            }
        });
        m_poll.start(10);
    }
    QStringList titles;
    QStringList texts;

private:
    // Declared after the lists, so it is destroyed before them. Its end also drops the connection,
    // whose handler uses this object.
    QTimer m_poll;
};

class SaveCurvesTest : public OctavaneViewsTest::ViewsTest
{
protected:
    void SetUp() override
    {
        ViewsTest::SetUp();
        data = boost::make_shared<OvWizardData>();
        data->setInkSet(static_cast<TCMS::InkSet>(kCmykogv), inkModelsOfInkSet(kCmykogv), true, false);
        data->setProfileName("Press A");
        profile = missingProfileModel("Press A");
        // The pause function is static and so outlives a single dialog. The replacement returns at
        // once and only notes the requested time, which keeps the tests from waiting.
        OvSaveCurvesDialog::setPauseFunction([this](int ms) { pauses.push_back(ms); });
    }
    void TearDown() override
    {
        // The recording function holds this fixture's address, so it must be gone before the
        // fixture is.
        OvSaveCurvesDialog::setPauseFunction({});
        data.reset();
        ViewsTest::TearDown();
    }
    // Writes a three-point curve file and returns a model made from its name. at50 is the value
    // paired with 50: savedCurve("c0", 50) writes 0:0 50:50 100:100, a straight line.
    boost::shared_ptr<CurveModel> savedCurve(const std::string& name, double at50)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the model is made.
        std::ofstream(curveFolder() / (name + ".dgc"))
            << "#RDB 1\n[_internal_]\ntype = dgc\n[curve]\npoints = 0:0 50:" << at50 << " 100:100\n";
        return boost::make_shared<CurveModel>(name);
    }
    // A compensation curve for every channel except the one left out.
    void giveCurves(int leftOut = -1)
    {
        // Numbers the files so that no two channels share one. Channels 0 to 3 get a curve in the
        // CMYK section only; other sections that hold them are passed over. The default of -1
        // matches no channel, so nothing is left out.
        int n = 0;
        for (const OvnSectionPtr& section : data->sections())
            for (TCMS::InkSetInk channel : section->channels)
                if ((section->kind == SectionCMYK || int(channel) > 3) && int(channel) != leftOut)
                    data->setCompensationCurve(section, channel, savedCurve("c" + std::to_string(n++), 50));
    }
    std::vector<boost::shared_ptr<OctavaneInkChannelItem>> rows(OvSaveCurvesDialog& dialog) const
    {
        std::vector<boost::shared_ptr<OctavaneInkChannelItem>> out;
        const auto list = dialog.channelList()->listModel()->sourceListModel();
        // A row of another type would come out as a null pointer, so count and positions still
        // match the list.
        for (int i = 0; i < list->size(); ++i)
            out.push_back(boost::dynamic_pointer_cast<OctavaneInkChannelItem>(list->itemAt(i)));
        return out;
    }

    boost::shared_ptr<OvWizardData> data;
    boost::shared_ptr<ProfileModel> profile;
    // Requested pauses in call order. Empty means that the dialog never reached its pause.
    std::vector<int> pauses;
};

TEST_F(SaveCurvesTest, ListsTheProfilesChannelsWithTheirColumns)
{
    OvSaveCurvesDialog dialog(nullptr, profile, data);
    EXPECT_EQ(dialog.windowTitle(), translateToQString("SAVE TANDEMA CURVE SET"));
    EXPECT_EQ(dialog.nameEdit()->text(), QStringLiteral("Press A"));
    EXPECT_TRUE(dialog.advancedBox()->isChecked());
    EXPECT_TRUE(dialog.isAdvanced());
    EXPECT_EQ(dialog.advancedBox()->text(), translateToQString("SAVE AS ADVANCED TANDEMA CURVE SET"));
    auto* info = dialog.findChild<QLabel*>("ADVANCED INFO");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->toolTip(), translateToQString("ADVANCED TANDEMA CURVES CAN ONLY BE USED IN MORE RECENT "
                                                  "VERSIONS OF VANTREL SOFTWARE."));
    EXPECT_EQ(dialog.findChild<QPushButton*>("SAVE")->text(), translateToQString("SAVE"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("CANCEL")->text(), translateToQString("CANCEL"));
    // frameStyle() combines shape and shadow, so equality with Box alone also means that no shadow
    // bits are set.
    EXPECT_EQ(dialog.channelList()->frameStyle(), int(QFrame::Box));
    EXPECT_EQ(dialog.channelList()->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_FALSE(dialog.channelList()->horizontalHeader()->sectionsClickable());

    const auto& columns = dialog.channelList()->listModel()->columns();
    // clang-format off
    const struct { const char* title; int width; } table[] = {
        {"INK",           180},
        {"INK BOOK",      180},
        {"DESIRED CURVE", 120},
        {"PRESS CURVE",   120},
    };
    // clang-format on
    ASSERT_EQ(columns.size(), std::size(table));
    // The size check above ends the test on a mismatch, which keeps the index inside the table.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i]->title(), translateToQString(table[i].title)) << i;
        EXPECT_EQ(columns[i]->width(), table[i].width) << i;
    }

    // CMYK's four inks, then the extra ink of each other section.
    const auto items = rows(dialog);
    // The numbers have gaps, so a row's position is not its channel: row 4 holds channel 5 and row
    // 6 holds channel 8.
    const std::vector<int> channels = {0, 1, 2, 3, 5, 6, 8};
    ASSERT_EQ(items.size(), channels.size());
    const auto inks = data->inks();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(int(items[i]->channel), channels[i]) << i;
        EXPECT_EQ(items[i]->colorObject(), inks[i]) << i;
        // No curves have been handed out in this test, so no row may count as synchronized.
        EXPECT_FALSE(items[i]->synchronized) << i;
    }
}

TEST_F(SaveCurvesTest, PressCurveNamesFollowTheAdvancedBox)
{
    giveCurves();
    OvSaveCurvesDialog dialog(nullptr, profile, data);
    auto items = rows(dialog);
    ASSERT_FALSE(items.empty());
    EXPECT_TRUE(items[0]->synchronized);
    // The expected name comes from the work data with the same advanced flag, true while the box
    // is checked. The search for SHStart then shows that this is really the longer, advanced form.
    EXPECT_EQ(items[0]->pressCurveText, data->curveText(ink(0), true));
    EXPECT_NE(items[0]->pressCurveText.find("SHStart"), std::string::npos);
    dialog.advancedBox()->setChecked(false);
    EXPECT_FALSE(dialog.isAdvanced());
    // The rows are fetched again so that the check sees the list as it stands after the toggle,
    // whether the dialog changed its items or replaced them.
    items = rows(dialog);
    EXPECT_EQ(items[0]->pressCurveText, data->curveText(ink(0), false));
    EXPECT_EQ(items[0]->pressCurveText, "E - 50 (G7)");
}

TEST_F(SaveCurvesTest, RefusedNamesKeepTheDialogOpen)
{
    // The set must exist on disk before the last table row tries its name.
    ASSERT_TRUE(makeNewTandemaWrapper("Tmp")->saveAs("Taken"));
    OvSaveCurvesDialog dialog(nullptr, profile, data);
    dialog.show();
    // clang-format off
    const struct { QString name; QString text; } table[] = {
        {"",          translateToQString("PLEASE ENTER A NAME")},
        {"Set ",      translateToQString("CURVE SET NAMES CANNOT START OR END WITH SPACES.")},
        {" Set",      translateToQString("CURVE SET NAMES CANNOT START OR END WITH SPACES.")},
        {"Set\t",     translateToQString("CURVE SET NAMES CANNOT START OR END WITH SPACES.")},
        {"a:b",       translateToQString("CURVE SET NAMES CANNOT CONTAIN ANY OF THE FOLLOWING CHARACTERS: %1")
                          .arg(QStringLiteral("/ \\ * ? : | < > \""))},
        {"../up",     translateToQString("CURVE SET NAMES CANNOT CONTAIN ANY OF THE FOLLOWING CHARACTERS: %1")
                          .arg(QStringLiteral("/ \\ * ? : | < > \""))},
        {"Taken",     translateToQString("A CURVE SET WITH THE NAME '%1' ALREADY EXISTS. PLEASE CHOOSE A DIFFERENT "
                                         "NAME.").arg("Taken")},
    };
    // clang-format on
    for (const auto& row : table) {
        // A new recorder for each name, so that a count of one means one message for this name.
        // The dialog is shared by all names, so each refusal has to leave it usable for the next.
        MessageRecorder messages;
        dialog.nameEdit()->setText(row.name);
        dialog.accept();
        ASSERT_EQ(messages.texts.size(), 1) << row.name.toStdString();
        EXPECT_EQ(messages.texts[0], row.text) << row.name.toStdString();
        EXPECT_EQ(messages.titles[0], translateToQString("MESSAGE"));
        EXPECT_TRUE(dialog.isVisible()) << row.name.toStdString();
        // A refused name must not be reported as the saved set's name.
        EXPECT_EQ(dialog.curveSetName(), "");
    }
    // The refusals come before the pause, so none of the seven names may have caused one.
    EXPECT_TRUE(pauses.empty());
}

TEST_F(SaveCurvesTest, SaveWritesTheSetIntoTheCurveSettingsFolder)
{
    giveCurves();
    OvSaveCurvesDialog dialog(nullptr, profile, data);
    dialog.show();
    dialog.nameEdit()->setText("Press A Curves");
    MessageRecorder messages;
    dialog.findChild<QPushButton*>("SAVE")->click();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.curveSetName(), "Press A Curves");
    EXPECT_TRUE(dialog.isAdvanced());
    // Exactly one pause of 1600 ms is requested for a successful save.
    EXPECT_EQ(pauses, std::vector<int>{1600});
    const auto file = curveFolder() / "Press A Curves.tdmset";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    EXPECT_NE(text.str().find("advanced ="), std::string::npos);
    // The written file must also load again as a curve set, not merely exist.
    EXPECT_TRUE(makeTandemaWrapper("Press A Curves"));
    // No scratch file is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(curveFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SaveCurvesTest, AChannelWithoutCurveFailsTheSaveButClosesTheDialog)
{
    // Channel 8 is the last row, so the six channels before it do have curves and a single gap is
    // enough to fail the save.
    giveCurves(8);
    OvSaveCurvesDialog dialog(nullptr, profile, data);
    dialog.show();
    dialog.nameEdit()->setText("Incomplete");
    MessageRecorder messages;
    dialog.accept();
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0], translateToQString("FAILED TO SAVE CURVE SET"));
    // The dialog closes as accepted even though nothing was saved. A caller cannot read success
    // from the result alone.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(std::filesystem::exists(curveFolder() / "Incomplete.tdmset"));
    // The missing curve is noticed before the pause, unlike a write error, which comes after it.
    EXPECT_TRUE(pauses.empty());
}

// A set that cannot be written, in a curve folder that takes no file or on a
// full disk, is told with its file, folder and the system's reason, and
// leaves nothing behind; with room it is saved and nothing is told.
TEST_F(SaveCurvesTest, ASetThatCannotBeWrittenIsToldWithFileFolderAndReason)
{
    giveCurves();
    enum Case {
        ReadOnly,
        Full,
        Room
    };
    for (const Case c : {ReadOnly, Full, Room}) {
        SCOPED_TRACE(int(c));
        // Each case saves under its own name, "Set 0" to "Set 2", so the file from one case cannot
        // make a later name count as taken.
        const std::string name = "Set " + std::to_string(int(c));
        const std::filesystem::path folder = curveFolder();
        std::set<std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            before.insert(entry.path().filename().string());
        // The curves are read before the save; the disk fills after.
        std::unique_ptr<FullDisk> disk;
        std::unique_ptr<ReadOnlyFolder> readOnly;
        int error = 0;
        if (c == ReadOnly) {
            readOnly = std::make_unique<ReadOnlyFolder>(folder.string());
            // The error number is kept because the expected message ends with its system text.
            // Zero means that the folder could not be made read-only.
            error = readOnly->errorNumber;
            if (error == 0) {
                // Records the failure but goes on, so the remaining cases still run.
                ADD_FAILURE() << "no read-only folder can be made here";
                continue;
            }
        }
        OvSaveCurvesDialog dialog(nullptr, profile, data);
        dialog.show();
        dialog.nameEdit()->setText(QString::fromStdString(name));
        MessageRecorder messages;
        if (c == Full) {
            // A full disk on a folder of its own, named as the curve folder
            // is: the set's file goes where its curves are read from.
            pauses.clear();
            // The pause is the one moment between reading the curves and writing the set, so the
            // disk is filled from there. Filled earlier, it would hide the curve files and the
            // save would fail for another reason.
            OvSaveCurvesDialog::setPauseFunction([&](int ms) {
                pauses.push_back(ms);
                disk = std::make_unique<FullDisk>(folder.string());
                if (disk->available())
                    EXPECT_TRUE(disk->fill());
            });
        }
        dialog.accept();
        // The function above refers to locals of this loop pass, so it is replaced before they go
        // out of scope.
        OvSaveCurvesDialog::setPauseFunction([this](int ms) { pauses.push_back(ms); });
        if (c == Full && !disk->available()) {
            ADD_FAILURE() << "no full disk can be made here";
            continue;
        }
        if (c == Full)
            error = disk->errorNumber;
        // Listed while the full disk or the read-only state is still in place, since the check
        // concerns what the failed save left there. The filler belongs to the test and is skipped.
        std::set<std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != FullDisk::kFiller)
                after.insert(entry.path().filename().string());
        disk.reset();
        readOnly.reset();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        if (c == Room) {
            EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
            // With room, the set's file is the one and only addition to the folder.
            before.insert(name + ".tdmset");
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_EQ(messages.texts[0].toStdString(), "FAILED TO SAVE CURVE SET. THE FILE " + name
                                                       + ".tdmset COULD NOT BE WRITTEN IN THE FOLDER " + folder.string()
                                                       + " (" + std::strerror(error) + ").");
        // The read-only folder still shows its curve files, so it must be unchanged. The full disk
        // has a listing of its own without them, so there nothing at all may remain.
        if (c == ReadOnly)
            EXPECT_EQ(after, before);
        else
            EXPECT_TRUE(after.empty());
    }
}

TEST_F(SaveCurvesTest, WithoutProfileOrWorkDataTheDialogWarnsAndListsNothing)
{
    // The warning appears while the dialog is being constructed, so the recorder has to be running
    // first or the constructor would not return.
    MessageRecorder messages;
    OvSaveCurvesDialog dialog(nullptr, nullptr, nullptr);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.titles[0], translateToQString("ERROR"));
    EXPECT_EQ(messages.texts[0], translateToQString("COULD NOT FIND THE PROFILE."));
    EXPECT_EQ(dialog.channelList()->listModel()->sourceListModel()->size(), 0);
    EXPECT_TRUE(dialog.nameEdit()->text().isEmpty());
}

} // namespace
