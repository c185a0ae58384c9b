/*
 * Answers a modal question without a user: a zero-delay timer is queued first, then the blocking
 * call opens the dialog, and the callback clicks a button from inside the dialog's own event loop.
 * The outcome is read back through the return value, two out-parameters and, in the last test, the
 * stored preference. Buttons and the check box are found by object name, so those names are part
 * of the contract.
 */
#include "View/UseInlineWidget.h"

#include "Preferences/SpectroPreferences.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Answers the next modal question: ticks the box when asked, then clicks the
// named button.
void answerNextQuestion(const char* button, bool tick)
{
    // Both values are captured by copy, because this function has already returned when the
    // callback runs.
    QTimer::singleShot(0, [button, tick] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        if (tick)
            dialog->findChild<QCheckBox*>("DON'T ASK ME AGAIN")->setChecked(true);
        dialog->findChild<QPushButton*>(button)->click();
    });
}

TEST(UseInlineWidget, ShowsTheQuestionTheBoxAndThreeButtons)
{
    UseInlineWidget dialog;
    EXPECT_EQ(dialog.parent(), nullptr);
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    const auto* question = dialog.findChild<QLabel*>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->wordWrap());
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    // clang-format off
    const struct { const char* name; QDialogButtonBox::ButtonRole role; } buttons[] = {
        {"INLINE", QDialogButtonBox::YesRole},
        {"OFFLINE", QDialogButtonBox::NoRole},
        {"CANCEL", QDialogButtonBox::RejectRole},
    };
    // clang-format on
    for (const auto& b : buttons) {
        auto* button = dialog.findChild<QPushButton*>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(box->buttonRole(button), b.role) << b.name;
    }
    EXPECT_FALSE(dialog.dontAskAgain());
}

TEST(UseInlineWidget, AskReportsTheAnswerAndTheBox)
{
    // clang-format off
    const struct { const char* button; bool tick; bool result; bool useInline; bool dontAsk; } cases[] = {
        {"INLINE",  false, true,  true,  false},
        {"INLINE",  true,  true,  true,  true},
        {"OFFLINE", true,  true,  false, true},
        {"CANCEL",  true,  false, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each variable starts as the opposite of what is expected, so one that ask leaves
        // untouched fails. For CANCEL both start true and must come back false, although the box
        // was ticked.
        bool useInline = !c.useInline, dontAsk = !c.dontAsk;
        answerNextQuestion(c.button, c.tick);
        EXPECT_EQ(UseInlineWidget::ask(&useInline, &dontAsk), c.result) << c.button;
        EXPECT_EQ(useInline, c.useInline) << c.button;
        EXPECT_EQ(dontAsk, c.dontAsk) << c.button;
    }
    // Both out-parameters may be null; OFFLINE still counts as an answer and gives true.
    answerNextQuestion("OFFLINE", false);
    EXPECT_TRUE(UseInlineWidget::ask(nullptr, nullptr));
}

TEST(UseInlineWidget, InstalledQuestionRemembersOfflineAtOnce)
{
    QTemporaryDir dir;
    // Format and path are set before the preferences are used, so the settings land in the
    // temporary directory.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    installUseInlineQuestion();
    SpectroPreferences spectro;
    answerNextQuestion("OFFLINE", true);
    bool useInline = true;
    EXPECT_TRUE(spectro.askInlineMeasurement(useInline));
    EXPECT_FALSE(useInline);
    EXPECT_EQ(spectro.inlinePolicy(), SpectroPreferences::NeverInline);
    // A fresh QSettings reads the choice back, so it was stored before the question returned.
    EXPECT_EQ(QSettings().value("InlinePolicy").toInt(), 2);
    // The question is set on the class, not on spectro, so it would outlive this test if it were
    // not cleared.
    SpectroPreferences::setInlineQuestion({});
}

} // namespace
