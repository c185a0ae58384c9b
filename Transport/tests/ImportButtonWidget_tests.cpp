/*
 * Checks the row of import controls on its own, outside any import dialog. One stack swaps the
 * warning area with the progress bar, another swaps the import buttons with the cancelling page,
 * and the tests read both through the row's public child widgets. Progress flows from the object
 * given to setProgress into the bar, and a null pointer brings the warning area back. The plus and
 * minus segments turn a clicked index into one of two signals.
 */
#include "Transport/ImportButtonWidget.h"

#include "AppServices/Progress.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "Widgets/Style.h"
#include "Widgets/WarningWidget.h"

#include <QFont>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(ImportButtonRow, StartsIdleWithTheWarningAreaAndImportButtons)
{
    ImportButtonWidget row;
    EXPECT_EQ(row.statusStack->currentWidget(), row.warningWidget);
    EXPECT_EQ(row.buttonStack->currentWidget(), row.importAllButton);
    EXPECT_TRUE(row.progressBar->isHidden());
    EXPECT_FALSE(row.busyIndicator->isRunning());
    struct Case
    {
        QWidget* widget;
        const char* objectName;
    };
    // clang-format off
    const Case cases[] = {
        {row.importAllButton,       "IMPORT ALL BUTTON"},
        {row.importSelectionButton, "IMPORT SELECTION BUTTON"},
        {row.cancelButton,          "CANCEL BUTTON"},
        {row.progressBar,           "PROGRESS BAR"},
        {row.plusMinusButton->buttonAt(0), "MAPPING ACTION BUTTON: PLUS INK BUTTON"},
        {row.plusMinusButton->buttonAt(1), "MAPPING ACTION BUTTON: MINUS BUTTON"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(c.widget->objectName(), c.objectName);
    EXPECT_EQ(row.importAllButton->text(), "IMPORT ALL");
    EXPECT_EQ(row.importSelectionButton->text(), "IMPORT SELECTION");
    EXPECT_EQ(row.plusMinusButton->buttonAt(0)->toolTip(), "ADD FILE");
    EXPECT_EQ(row.plusMinusButton->buttonAt(1)->toolTip(), "REMOVE FILE");
    EXPECT_TRUE(row.plusMinusButton->buttonAt(0)->isEnabled());
    EXPECT_FALSE(row.plusMinusButton->buttonAt(1)->isEnabled());
    EXPECT_EQ(row.buttonStack->count(), 3);
    EXPECT_EQ(row.buttonStack->widget(2), row.cancellingPage);
    EXPECT_EQ(row.progressBar->minimum(), 0);
    EXPECT_EQ(row.progressBar->maximum(), 100);
    EXPECT_EQ(row.progressBar->minimumWidth(), 120);
    EXPECT_EQ(row.progressBar->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

// The warning reads in the program's default size whatever the dialog's font.
TEST(ImportButtonRow, WarningKeepsTheDefaultFontSizeInALargerFont)
{
    QWidget dialog;
    QFont large = dialog.font();
    large.setPointSize(defaultFontPointSize() + 6);
    dialog.setFont(large);
    // Setting the parent hands the row to the dialog, which deletes it, and lets the dialog's
    // larger font reach the children that fix no size of their own.
    auto* row = new ImportButtonWidget;
    row->setParent(&dialog);
    EXPECT_EQ(row->warningWidget->font().pointSize(), defaultFontPointSize());
    EXPECT_EQ(row->importAllButton->font().pointSize(), defaultFontPointSize() + 6);
}

TEST(ImportButtonRow, ShowsTheGivenProgressTruncated)
{
    ImportButtonWidget row;
    // Declared after the row, both objects are destroyed before it; the row has let go of them by
    // then through setProgress(nullptr).
    Progress first, second;
    row.setProgress(&first);
    EXPECT_EQ(row.statusStack->currentWidget(), row.progressHolder);
    EXPECT_FALSE(row.progressBar->isHidden());
    struct Case
    {
        double value;
        int shown;
    };
    // clang-format off
    const Case cases[] = {{12.0, 12}, {99.9, 99}, {100.0, 100}};
    // clang-format on
    for (const Case& c : cases) {
        // Truncating instead of rounding keeps 99.9 at 99, so the bar reads 100 only when the
        // value has reached it.
        first.setValue(c.value);
        EXPECT_EQ(row.progressBar->value(), c.shown) << c.value;
    }

    row.setProgress(&second);
    // Going from 100 down to 5 shows that the bar now follows the second object.
    second.setValue(5);
    EXPECT_EQ(row.progressBar->value(), 5);
    first.setValue(100); // no longer shown
    EXPECT_EQ(row.progressBar->value(), 5);

    row.setProgress(nullptr);
    EXPECT_TRUE(row.progressBar->isHidden());
    EXPECT_FALSE(row.progressBar->isTextVisible());
    EXPECT_EQ(row.statusStack->currentWidget(), row.warningWidget);
}

TEST(ImportButtonRow, SegmentsSignalPlusAndMinus)
{
    ImportButtonWidget row;
    int plus = 0, minus = 0;
    row.plusMinusButton->plusClicked.connect([&] { ++plus; });
    row.plusMinusButton->minusClicked.connect([&] { ++minus; });
    // Index 0 is plus and index 1 is minus; index 2 belongs to neither, so both counts stay at 1.
    row.plusMinusButton->clicked(0);
    row.plusMinusButton->clicked(1);
    row.plusMinusButton->clicked(2);
    EXPECT_EQ(plus, 1);
    EXPECT_EQ(minus, 1);
}
