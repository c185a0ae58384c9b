/*
 * Drives the rename dialog as a user would, through its line edit and its SAVE and CANCEL buttons,
 * and compares the outcome with tables of expected results. Message boxes and the dialog's own run
 * block their caller, so the answer has to come from a timer set up beforehand: a repeating one
 * closes message boxes, a single shot operates the dialog. The fixture holds the repeating timer
 * and the message texts; a test that expects messages calls countMessages before its first click.
 */
#include "Octavane/Views/OctavaneRenameDialog.h"

#include "Octavane/OvInks.h"
#include "Octavane/OvWizardData.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/tests/OctavaneViewsFixture.h"
#include "View/TranslatedTexts.h"
#include "Widgets/CompleterForLineEdit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using OctavaneViewsTest::kCmykogv;

QString tr(const char* key) { return translateToQString(key); }

class RenameDialogTest : public OctavaneViewsTest::ViewsTest
{
protected:
    // Closes every message box that opens until the test ends, counting them.
    void countMessages()
    {
        // A message box opened by a click runs its own event loop, and the click does not return
        // until the box closes. A timer still fires inside that loop and can close it.
        m_poll = new QTimer(qApp);
        m_poll->setInterval(5);
        QObject::connect(m_poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_messages << box->text();
                box->accept();
            }
        });
        m_poll->start();
    }
    void TearDown() override
    {
        // The timer's slot writes to this fixture, so the timer must go first. In a test that
        // never called countMessages the pointer is null, and deleting null does nothing.
        delete m_poll;
        OctavaneViewsTest::ViewsTest::TearDown();
    }
    void makeProfile(const std::string& name)
    {
        // Creating an editor model under a name makes that name taken, which is what gets the
        // "Taken Octavane" row refused.
        const auto inks = inkModelsOfInkSet(kCmykogv);
        makeNewOctavaneProfileEditorModel(
            name, kCmykogv, inks, recalculateDesiredCurves(static_cast<TCMS::InkSet>(kCmykogv), inks, 0, "", nullptr),
            0, "");
    }

    QTimer* m_poll = nullptr;
    QStringList m_messages;
};

TEST_F(RenameDialogTest, OffersTheCurrentNameWithCompletion)
{
    OctavaneRenameDialog dialog(nullptr, "Octavane_Seven");
    EXPECT_EQ(dialog.objectName(), "OctavaneRenameDialog");
    EXPECT_EQ(dialog.windowTitle(), tr("SELECT PROFILE NAME"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
    QLineEdit* edit = dialog.findChild<QLineEdit*>("OCTAVANE RENAME DIALOG LINE EDIT");
    ASSERT_EQ(edit, dialog.lineEdit());
    EXPECT_EQ(edit->text(), "Octavane_Seven");
    EXPECT_GE(edit->minimumWidth(), 400);
    EXPECT_NE(dynamic_cast<CompleterForLineEdit*>(edit->completer()), nullptr);
    EXPECT_EQ(dialog.enteredName(), "Octavane_Seven");
    QLabel* label = dialog.findChild<QLabel*>("PROFILE NAME:");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), tr("PROFILE NAME:"));
    const struct
    {
        const char* name;
        const char* key;
        QDialogButtonBox::ButtonRole role;
    } buttons[] = {
        {"SAVE", "SAVE", QDialogButtonBox::AcceptRole},
        {"CANCEL", "CANCEL", QDialogButtonBox::RejectRole},
    };
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->buttons().size(), 2);
    for (const auto& row : buttons) {
        QPushButton* button = dialog.findChild<QPushButton*>(row.name);
        ASSERT_NE(button, nullptr) << row.name;
        EXPECT_EQ(button->text(), tr(row.key));
        EXPECT_EQ(box->buttonRole(button), row.role);
    }
}

TEST_F(RenameDialogTest, AcceptsOnlyNamesThatPassTheProfileNameRules)
{
    makeProfile("Taken Octavane");
    countMessages();
    // A trailing blank would fail the rules: the opening name passes unchecked.
    const struct
    {
        const char* entered;
        bool accepted;
    } rows[] = {
        {"Draft ", true},          {"DRAFT ", true},  {"draft ", true},         {"", false},
        {"Taken Octavane", false}, {"Other ", false}, {"Fresh Octavane", true},
    };
    for (const auto& row : rows) {
        m_messages.clear();
        // "DRAFT " and "draft " pass as well as "Draft ", so the comparison with the opening name
        // ignores case. "Other " has the same trailing blank and is refused.
        OctavaneRenameDialog dialog(nullptr, "Draft ");
        dialog.lineEdit()->setText(QString::fromUtf8(row.entered));
        dialog.findChild<QPushButton*>("SAVE")->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted) << row.entered;
        // A refusal always tells why; an acceptance asks nothing.
        EXPECT_EQ(m_messages.isEmpty(), row.accepted) << row.entered;
    }
}

TEST_F(RenameDialogTest, RunReturnsTheEnteredNameOrNothing)
{
    const struct
    {
        bool save;
        std::string result;
    } rows[] = {{false, ""}, {true, "Renamed Octavane"}};
    for (const auto& row : rows) {
        // runRenameDialog blocks, so the answer is queued first and fires once the dialog's event
        // loop runs. The reference to row stays valid because the call returns within the same
        // round.
        QTimer::singleShot(0, [&row] {
            auto* dialog = qobject_cast<OctavaneRenameDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Typed before CANCEL as well: the empty result then shows that entered text is
            // dropped, not that none was there.
            dialog->lineEdit()->setText("Renamed Octavane");
            dialog->findChild<QPushButton*>(row.save ? "SAVE" : "CANCEL")->click();
        });
        EXPECT_EQ(runRenameDialog(nullptr, "Octavane_Seven"), row.result);
    }
}

} // namespace
