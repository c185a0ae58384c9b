#include "Widgets/PreferencesDialog.h"

#include "EventLoop.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the hooks the dialog calls, in order, as "<id>:<hook>".
class RecordingPane : public PreferencesPane
{
public:
    RecordingPane(QWidget* parent, int id, std::vector<std::string>& log, int height = 50)
        : PreferencesPane(parent, QString("PANE %1").arg(id), id, QPixmap(16, 16)), m_log(log)
    {
        auto* layout = new QVBoxLayout(this);
        auto* body = new QLabel("body", this);
        body->setMinimumHeight(height);
        layout->addWidget(body);
    }
    void onShown() override { record("shown"); }
    void load() override { record("load"); }
    void save() override { record("save"); }
    void cancel() override { record("cancel"); }

private:
    void record(const char* hook) { m_log.push_back(std::to_string(id()) + ":" + hook); }
    std::vector<std::string>& m_log;
};

struct DialogWithPanes
{
    explicit DialogWithPanes(int style, int count = 3) : dialog(nullptr, style)
    {
        for (int i = 0; i < count; ++i) {
            panes.push_back(new RecordingPane(&dialog, 10 + i, log, 50 + 100 * i));
            dialog.addPane(panes.back());
        }
    }
    QPushButton* button(const char* key) { return dialog.findChild<QPushButton*>(key); }
    std::vector<std::string> hooks(const char* hook) const
    {
        std::vector<std::string> out;
        for (const auto& entry : log)
            if (entry.size() > 3 && entry.substr(3) == hook)
                out.push_back(entry);
        return out;
    }

    std::vector<std::string> log;
    PreferencesDialog dialog;
    std::vector<RecordingPane*> panes;
};

using Hooks = std::vector<std::string>;

TEST(PreferencesDialog, LoadsEachPaneOnceAndShowsTheFirst)
{
    DialogWithPanes d(PreferencesDialog::IconStyle);
    EXPECT_EQ(d.log, (Hooks{"10:load", "10:shown", "11:load", "12:load"}));
    EXPECT_EQ(d.dialog.currentPane(), d.panes[0]);
    EXPECT_EQ(d.dialog.paneById(12), d.panes[2]);
    EXPECT_EQ(d.dialog.paneById(99), nullptr);
    EXPECT_EQ(d.dialog.paneAt(3), nullptr);
    EXPECT_EQ(d.panes[1]->dialog(), &d.dialog);
    d.dialog.addPane(nullptr);
    EXPECT_EQ(d.dialog.paneCount(), 3);
    EXPECT_EQ(d.dialog.windowTitle(), "PREFERENCES");
    EXPECT_FALSE(d.button("APPLY")->isVisibleTo(&d.dialog));
    EXPECT_TRUE(d.dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(d.dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST(PreferencesDialog, OkSavesOnlyVisitedPanesOnceInListOrder)
{
    DialogWithPanes d(PreferencesDialog::IconStyle);
    d.dialog.setCurrentPane(2);
    d.dialog.setCurrentPane(2);
    d.dialog.setCurrentPane(d.panes[0]);
    d.button("OK")->click();
    EXPECT_EQ(d.hooks("save"), (Hooks{"10:save", "12:save"}));
    EXPECT_TRUE(d.hooks("cancel").empty());
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
}

TEST(PreferencesDialog, FirstPaneAloneIsSavedWhenTheUserNeverLeavesIt)
{
    DialogWithPanes d(PreferencesDialog::TabStyle);
    d.dialog.accept();
    EXPECT_EQ(d.hooks("save"), (Hooks{"10:save"}));
}

TEST(PreferencesDialog, CancelCancelsVisitedPanesAndApplySavesTheCurrentOne)
{
    DialogWithPanes d(PreferencesDialog::IconStyle);
    d.dialog.setCurrentPane(1);
    d.dialog.applyCurrentPane();
    EXPECT_EQ(d.hooks("save"), (Hooks{"11:save"}));
    d.button("CANCEL")->click();
    EXPECT_EQ(d.hooks("cancel"), (Hooks{"10:cancel", "11:cancel"}));
    EXPECT_EQ(d.dialog.result(), QDialog::Rejected);
}

TEST(PreferencesDialog, OutOfRangeAndForeignPanesChangeNothing)
{
    DialogWithPanes d(PreferencesDialog::IconStyle);
    RecordingPane stranger(nullptr, 50, d.log);
    const auto before = d.log.size();
    for (int index : {-1, 3, 100})
        d.dialog.setCurrentPane(index);
    d.dialog.setCurrentPane(&stranger);
    EXPECT_EQ(d.dialog.currentIndex(), 0);
    EXPECT_EQ(d.log.size(), before);
}

TEST(PreferencesDialog, SwitchingBeforeShowingNeitherAnimatesNorHides)
{
    DialogWithPanes d(PreferencesDialog::IconStyle);
    const QRect before = d.dialog.geometry();
    d.dialog.setCurrentPane(2);
    EXPECT_EQ(d.dialog.currentIndex(), 2);
    EXPECT_EQ(d.dialog.geometry(), before);
    EXPECT_NE(d.dialog.minimumSize(), d.dialog.maximumSize()); // no size fixed yet
}

TEST(PreferencesDialog, ToolBarIconMakesItsPaneCurrentWithOneRequest)
{
    DialogWithPanes d(PreferencesDialog::IconStyle);
    auto* group = d.dialog.findChild<QActionGroup*>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->actions().size(), 3);
    EXPECT_TRUE(group->actions()[0]->isChecked());
    EXPECT_EQ(group->actions()[2]->text(), "PANE 12");
    group->actions()[2]->trigger();
    EXPECT_EQ(d.dialog.currentIndex(), 2);
    EXPECT_TRUE(group->actions()[2]->isChecked());
    EXPECT_EQ(d.hooks("shown"), (Hooks{"10:shown", "12:shown"}));
    d.dialog.setCurrentPane(1);
    EXPECT_TRUE(group->actions()[1]->isChecked());
    EXPECT_EQ(d.hooks("shown").size(), 3u);
}

TEST(PreferencesDialog, TabsRequestTheirPanes)
{
    DialogWithPanes d(PreferencesDialog::TabStyle);
    auto* tabs = d.dialog.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(1), "PANE 11");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(d.dialog.currentIndex(), 1);
    d.dialog.setCurrentPane(2);
    EXPECT_EQ(tabs->currentIndex(), 2);
}

TEST(PreferencesDialog, ShownDialogAnimatesToTheNewPanesHeightAndFixesItsSize)
{
    DialogWithPanes d(PreferencesDialog::IconStyle);
    d.dialog.show();
    ASSERT_TRUE(waitUntil([&] { return d.dialog.isVisible(); }));
    EXPECT_EQ(d.dialog.minimumSize(), d.dialog.maximumSize()); // fixed after showing
    d.dialog.setCurrentPane(2);
    const int expected = d.panes[2]->layout()->minimumSize().height() + 150;
    EXPECT_EQ(d.dialog.height(), expected);
    EXPECT_EQ(d.dialog.minimumSize(), d.dialog.maximumSize());
    EXPECT_TRUE(d.panes[0]->isHidden());
    d.dialog.reject();
}

} // namespace
