// The instrument the run's settings file names: what the start makes of it,
// what the spectrophotometer pane of the preferences then shows, and what
// the user's settings hold after the start and after OK.
#include "ChromacoreAssistant/ChromacoreAssistantMain.h"

#include "AppServices/TextLookup.h"
#include "Controller/SpectroControl.h"
#include "Controller/SpectroPreferencesPane.h"
#include "Controller/tests/PaneTestSupport.h"
#include "Controller/tests/ProofingTestSupport.h"
#include "Imported/HueMeasureUiShared/Meter.h"
#include "Imported/HueToolsShared/WizardInitializationSettings.h"
#include "Preferences/SpectroPreferences.h"

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace ProofingTest;

QString meterText(int type) { return QString::fromStdString(localizeKey(Measure::Meter::meterName(type))); }

class RunInstrumentChoiceTest : public LoggedTest
{
protected:
    void TearDown() override
    {
        dialog.reset();
        SpectroControl::destroy();
        Measure::finalize();
        prefs() = SpectroPreferences();
        prefs().save();
        LoggedTest::TearDown();
    }
    static SpectroPreferences& prefs() { return *SpectroPreferences::instance(); }

    // The user's settings as a start finds them: the simulated instrument as
    // the user left it, a strip instrument preferred.
    void userSettings(bool simulated)
    {
        SpectroControl::destroy();
        Measure::finalize();
        QSettings store;
        store.setValue("UseDummySpectro", simulated);
        store.setValue("PreferredSpectro", static_cast<int>(Measure::Meter::Strip));
        store.sync();
        prefs() = SpectroPreferences();
        prefs().load();
    }
    // The start's steps for the instrument: the file pushed into the
    // preferences, the instrument control made, the named type handed to it.
    void start(int wizardType, const char* preferredLine)
    {
        const std::string path = dir.path().toStdString() + "/wizard.ini";
        std::ofstream(path) << "[Wizard]\nType=" << wizardType << "\nLogPath=" << dir.path().toStdString() << "\n"
                            << preferredLine;
        WizardInitializationSettings settings(path);
        ASSERT_TRUE(settings.loadFromFile());
        const int type = pushSettingsIntoPreferences(settings, wizardType);
        ASSERT_TRUE(SpectroControl::create());
        if (type != 0)
            SpectroControl::instance()->setPreferredSpectro(type, true);
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferencesDialog> dialog;
};

TEST_F(RunInstrumentChoiceTest, ThePaneShowsTheRunsChoiceAndTheUsersSettingsKeepTheirOwn)
{
    const QString table = meterText(Measure::Meter::Table);
    const QString simulatedNote =
        translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE SIMULATED SPECTROPHOTOMETER.");
    const QString notSimulatedNote =
        translateToQString("THE RUN'S SETTINGS FILE DOES NOT CHOOSE THE SIMULATED SPECTROPHOTOMETER.");
    // clang-format off
    const struct {
        const char* label; int wizard; const char* line;
        bool simulated;   // the run simulates the instrument
        bool usersOwn;    // the run takes the user's choice instead, and the box takes another
        QString note;     // empty: none shown
        int preferred;    // stored after the start and after OK
    } cases[] = {
        {"absent",     1, "",                                          false, false, notSimulatedNote, 2},
        {"dummy",      1, "PreferredSpectro=dummy\n",                  true,  false, simulatedNote,    2},
        {"DuMmY",      2, "PreferredSpectro=DuMmY\n",                  true,  false, simulatedNote,    2},
        {"a real one", 1, "PreferredSpectro=table spectrophotometer\n", false, false,
         translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE %1.").arg(table),                     3},
        {"unknown",    1, "PreferredSpectro=Mystery Meter\n",          false, false, notSimulatedNote, 2},
        // The inline wizard leaves the instrument to the user.
        {"inline",     3, "PreferredSpectro=dummy\n",                  false, true,  QString(),        2},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const bool users : {false, true}) {
            const std::string label = std::string(c.label) + (users ? ", the user's on" : ", the user's off");
            userSettings(users);
            start(c.wizard, c.line);
            const bool runs = c.usersOwn ? users : c.simulated;
            EXPECT_EQ(Measure::Meter::instance()->getDummy() != 0, runs) << label;
            EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), users) << label;
            EXPECT_EQ(QSettings().value("PreferredSpectro").toInt(), c.preferred) << label;

            auto* pane = openPaneInNewDialog<SpectroPreferencesPane>(dialog);
            auto* box = namedChild<QCheckBox>(pane, "USE DUMMY SPECTRO");
            auto* note = namedChild<QLabel>(pane, "DUMMY SPECTRO CHOSEN BY THE RUN");
            ASSERT_TRUE(box && note) << label;
            EXPECT_EQ(box->isChecked(), runs) << label;
            EXPECT_EQ(box->isEnabled(), c.usersOwn) << label;
            EXPECT_EQ(note->isHidden(), c.note.isEmpty()) << label;
            if (!c.note.isEmpty())
                EXPECT_EQ(note->text(), c.note) << label;
            dialog->accept();
            EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), users) << label;
            EXPECT_EQ(QSettings().value("PreferredSpectro").toInt(), c.preferred) << label;
            EXPECT_EQ(Measure::Meter::instance()->getDummy() != 0, runs) << label;
            dialog.reset();
        }
    }
    // The catalogue gives the line as a sentence, naming the instrument as
    // the instrument list does.
    const QString named = translateToQString("THE RUN'S SETTINGS FILE CHOOSES THE %1.").arg(table);
    EXPECT_EQ(table, "Table spectrophotometer");
    EXPECT_TRUE(named.startsWith("The run's settings file chooses the Table spectrophotometer")) << named.toStdString();
    EXPECT_TRUE(notSimulatedNote.startsWith("The run's settings file does not choose"))
        << notSimulatedNote.toStdString();
}

// In a run whose file leaves the instrument to the user, what the user
// ticks and saves is what the next such start finds.
TEST_F(RunInstrumentChoiceTest, WhatTheUserSavesIsWhatTheNextStartFinds)
{
    for (const bool ticked : {true, false}) {
        userSettings(!ticked);
        start(3, "");
        auto* pane = openPaneInNewDialog<SpectroPreferencesPane>(dialog);
        namedChild<QCheckBox>(pane, "USE DUMMY SPECTRO")->setChecked(ticked);
        dialog->accept();
        dialog.reset();
        EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), ticked);

        // A run whose file chooses otherwise leaves it stored as it is.
        SpectroControl::destroy();
        Measure::finalize();
        prefs() = SpectroPreferences();
        prefs().load();
        start(1, ticked ? "PreferredSpectro=table spectrophotometer\n" : "PreferredSpectro=dummy\n");
        EXPECT_EQ(Measure::Meter::instance()->getDummy() != 0, !ticked);
        EXPECT_EQ(QSettings().value("UseDummySpectro").toBool(), ticked);

        SpectroControl::destroy();
        Measure::finalize();
        prefs() = SpectroPreferences();
        prefs().load();
        start(3, "");
        pane = openPaneInNewDialog<SpectroPreferencesPane>(dialog);
        EXPECT_EQ(namedChild<QCheckBox>(pane, "USE DUMMY SPECTRO")->isChecked(), ticked);
        EXPECT_EQ(Measure::Meter::instance()->getDummy() != 0, ticked);
        dialog.reset();
    }
}

} // namespace
