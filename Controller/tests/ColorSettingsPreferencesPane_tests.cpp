// The colour-settings pane: the radio of each stored source, the folders
// each choice resolves to, the remote-computer check and what is saved.
#include "Controller/ColorSettingsPreferencesPane.h"
#include "Controller/PreferencesPaneIds.h"
#include "Controller/WorkflowServerAccess.h"

#include "PaneTestSupport.h"
#include "ProofingTestSupport.h"

#include "Preferences/ColorSettingsPreferences.h"
#include "Preferences/TaskaraPreferences.h"
#include "View/TranslatedTexts.h"
#include "Widgets/WarningWidget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

namespace {

using namespace ProofingTest;

QString tr(const char* key) { return translateToQString(key); }

class ColorSettingsPaneTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        m_savedColour = *ColorSettingsPreferences::instance();
        m_savedTaskara = *TaskaraPreferences::instance();
        shares = scratch("pane-shares");
        setenv("ZQ_NETWORK_SHARES", shares.c_str(), 1);
        unsetenv("ZQ_DATA_CMS_V010");
        unsetenv("ZQ_DATA_DGC_V010");
    }
    void TearDown() override
    {
        setWorkflowServerAccess({});
        *ColorSettingsPreferences::instance() = m_savedColour;
        *TaskaraPreferences::instance() = m_savedTaskara;
        unsetenv("ZQ_NETWORK_SHARES");
        unsetenv("ZQ_DATA_DGC_V010");
        std::error_code ec;
        fs::remove_all(shares, ec);
        LoggedTest::TearDown();
    }
    // A dialog with the pane, loaded from the stored source.
    void open(int source, const char* machine = "")
    {
        ColorSettingsPreferences::instance()->setSource(source);
        ColorSettingsPreferences::instance()->setRemoteMachine(machine);
        pane = openPaneInNewDialog<ColorSettingsPreferencesPane>(dialog);
    }
    template <class T>
    T* child(const char* name)
    {
        return namedChild<T>(pane, name);
    }
    QString pathText(const char* name) { return child<WarningWidget>(name)->label()->text(); }
    bool pathWarns(const char* name) { return child<WarningWidget>(name)->hasWarning(); }

    fs::path shares;
    std::unique_ptr<PreferencesDialog> dialog;
    ColorSettingsPreferencesPane* pane = nullptr;

private:
    ColorSettingsPreferences m_savedColour;
    TaskaraPreferences m_savedTaskara;
};

// Clicks OK in the next message box and records its icon and text.
void answerNextBox(QMessageBox::Icon* icon, QString* text)
{
    QTimer::singleShot(0, [icon, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *icon = box->icon();
        *text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
}

TEST_F(ColorSettingsPaneTest, StoredSourceChecksItsRadio)
{
    // clang-format off
    const struct { int source; const char* checked; } cases[] = {
        {0, "ON LOCAL COMPUTER"}, {1, "OBTAIN FROM VANTREL SERVER"}, {2, "ON REMOTE COMPUTER:"},
        {3, "ON LOCAL COMPUTER"}, {5, nullptr},
    };
    // clang-format on
    for (const auto& c : cases) {
        open(c.source);
        for (const char* name : {"ON LOCAL COMPUTER", "OBTAIN FROM VANTREL SERVER", "ON REMOTE COMPUTER:"})
            EXPECT_EQ(child<QRadioButton>(name)->isChecked(), c.checked && std::string(c.checked) == name)
                << c.source << " " << name;
        const bool remote = c.source == 2;
        EXPECT_EQ(child<QLineEdit>("REMOTE COMPUTER EDIT")->isEnabled(), remote);
        EXPECT_EQ(child<QPushButton>("CHECK")->isEnabled(), remote);
    }
    // Source 5 resolves to nothing: two empty plain messages.
    EXPECT_EQ(pathText("CMS PATH DETAILS"), "");
    EXPECT_FALSE(pathWarns("CMS PATH DETAILS"));
    EXPECT_FALSE(child<WarningWidget>("RESTART WARNING")->label()->text().isEmpty());
}

TEST_F(ColorSettingsPaneTest, EachChoiceShowsItsFoldersOrWarnings)
{
    TaskaraPreferences::instance()->setServer("wf-host");
    WorkflowServerAccess refusing;
    refusing.login = [] { return 2; };
    setWorkflowServerAccess(refusing);
    setenv("ZQ_DATA_DGC_V010", "/curves", 1);

    // No remote computer named: the warning says so, not a name cut off
    // after its colon.
    open(2, "");
    EXPECT_EQ(pathText("CMS PATH DETAILS"),
              tr("NO REMOTE COMPUTER IS NAMED. ENTER THE NAME OF THE COMPUTER THAT SHARES THE FOLDERS."));
    EXPECT_TRUE(pathWarns("DGC PATH DETAILS"));

    child<QRadioButton>("OBTAIN FROM VANTREL SERVER")->setChecked(true);
    EXPECT_EQ(child<QLabel>("VANTREL SERVER NAME")->text(), "wf-host");
    EXPECT_EQ(pathText("DGC PATH DETAILS"), tr("COULD NOT LOGIN TO %1").replace("%1", "wf-host"));

    child<QLineEdit>("REMOTE COMPUTER EDIT")->setText("typed");
    child<QRadioButton>("ON LOCAL COMPUTER")->setChecked(true);
    // The variable this computer lacks is named, whatever the remote edit
    // holds.
    EXPECT_EQ(pathText("CMS PATH DETAILS"),
              tr("THE ENVIRONMENT VARIABLE %1 THAT NAMES THIS FOLDER IS NOT SET ON THIS COMPUTER.")
                  .replace("%1", "ZQ_DATA_CMS_V010"));
    EXPECT_EQ(pathText("DGC PATH DETAILS"), "/curves");
    EXPECT_FALSE(pathWarns("DGC PATH DETAILS"));

    child<QRadioButton>("ON REMOTE COMPUTER:")->setChecked(true);
    child<QLineEdit>("REMOTE COMPUTER EDIT")->setText("press-pc");
    pane->onRemoteComputerEdited();
    EXPECT_EQ(pathText("CMS PATH DETAILS"), QString::fromStdString((shares / "press-pc/zq_data_cms_v010").string()));
    // The stored choice is untouched until the dialog is accepted.
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 2);
    EXPECT_EQ(ColorSettingsPreferences::instance()->remoteMachine(), "");
}

TEST_F(ColorSettingsPaneTest, CheckReportsOnlyTheUnreachableShare)
{
    fs::create_directories(shares / "press-pc" / "zq_data_dgc_v010");
    open(2, "press-pc");
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    answerNextBox(&icon, &text);
    child<QPushButton>("CHECK")->click();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(text, tr("COULD NOT CONNECT TO COLOR SETTINGS FOLDER."));
    EXPECT_TRUE(pathWarns("CMS PATH DETAILS"));
    EXPECT_FALSE(child<WarningWidget>("CMS PATH DETAILS")->toolTip().isEmpty());
    EXPECT_FALSE(pathWarns("DGC PATH DETAILS"));
    EXPECT_TRUE(child<WarningWidget>("DGC PATH DETAILS")->toolTip().isEmpty());

    fs::create_directories(shares / "press-pc" / "zq_data_cms_v010");
    answerNextBox(&icon, &text);
    child<QPushButton>("CHECK")->click();
    EXPECT_EQ(icon, QMessageBox::Information);
    EXPECT_EQ(text, tr("SUCCESSFULLY CONNECTED TO REMOTE COMPUTER."));
    EXPECT_TRUE(child<WarningWidget>("CMS PATH DETAILS")->toolTip().isEmpty());
}

TEST_F(ColorSettingsPaneTest, SaveStoresTheChoiceAndNeverSourceThree)
{
    open(3);
    dialog->accept();
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 0);
    EXPECT_EQ(QSettings().value("ColorSettingsSource").toInt(), 0);

    open(0);
    child<QRadioButton>("ON REMOTE COMPUTER:")->setChecked(true);
    child<QLineEdit>("REMOTE COMPUTER EDIT")->setText("press-pc");
    dialog->accept();
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 2);
    EXPECT_EQ(QSettings().value("ColorSettingsRemoteMachine").toString(), "press-pc");

    open(1);
    child<QRadioButton>("ON LOCAL COMPUTER")->setChecked(true);
    dialog->reject();
    EXPECT_EQ(ColorSettingsPreferences::instance()->source(), 1);
}

TEST_F(ColorSettingsPaneTest, SelectLinkShowsTheServersPane)
{
    open(1);
    pane->showServersPane(); // no servers pane: nothing happens
    EXPECT_EQ(dialog->currentPane(), pane);
    auto* servers = new PreferencesPane(dialog.get(), "SERVERS", ServersPaneId, QPixmap());
    dialog->addPane(servers);
    Q_EMIT child<QLabel>("SELECT")->linkActivated("ServersPreferencesPane");
    EXPECT_EQ(dialog->currentPane(), servers);
}

} // namespace
