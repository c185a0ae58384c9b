#include "View/ShowUpdatingDialog.h"

#include "View/TranslatedTexts.h"

#include "AppServices/tests/EventLoop.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QProgressDialog* updatingDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "UPDATING GUI...")
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

// Lets events flow for ms milliseconds, as work that processes events does.
void work(int ms) { processEventsFor(ms); }

} // namespace

TEST(ShowUpdatingDialog, ShortUpdateShowsNothing)
{
    {
        ShowUpdatingDialog guard;
        QProgressDialog* dialog = updatingDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->labelText(), translateToQString("UPDATING GUI..."));
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_TRUE(dialog->findChildren<QPushButton*>().isEmpty());
        work(300);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_FALSE(updatingDialog()->isVisible());
    // Nor later: the toolkit's own timer would show a progress dialog a few
    // seconds after it was made, modal over the window with nothing updating.
    work(4500);
    EXPECT_FALSE(updatingDialog()->isVisible());
}

TEST(ShowUpdatingDialog, NestedUpdatesShowTheInnermostTextAfterASecond)
{
    QProgressDialog* dialog = nullptr;
    {
        ShowUpdatingDialog outer(QStringLiteral("A"));
        dialog = updatingDialog();
        ASSERT_TRUE(dialog);
        work(1300);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->labelText(), "A");
        {
            ShowUpdatingDialog inner(QStringLiteral("B"));
            EXPECT_EQ(dialog->labelText(), "B");
        }
        EXPECT_EQ(dialog->labelText(), "A");
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_FALSE(dialog->isVisible());
    // The timer stopped with the last level: nothing shows later.
    work(1200);
    EXPECT_FALSE(dialog->isVisible());
}

TEST(ShowUpdatingDialog, LevelEndsAlsoWhenTheWorkThrows)
{
    try {
        ShowUpdatingDialog guard(QStringLiteral("C"));
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    ShowUpdatingDialog next(QStringLiteral("D"));
    work(1200);
    EXPECT_TRUE(updatingDialog()->isVisible());
    EXPECT_EQ(updatingDialog()->labelText(), "D");
}
