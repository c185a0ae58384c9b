/*
 * Checks the name a converted strategy would get, the state a conversion row starts in, and when
 * the preferences dialog writes its settings. The items read the GeneralPreferences singleton, so
 * a test that changes the suffix or the keep setting does so before the reads that depend on it.
 * The dialog hands its unsaved values on through the callback given to its constructor, which the
 * last test replaces with a recorder.
 */
#include "Strategies/ConvertItemModel.h"
#include "Strategies/tests/ConversionFixture.h"

#include "Preferences/GeneralPreferences.h"
#include "View/TranslatedTexts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {

using ConvertItemModelTest = StrategiesTest::ConversionTest;

} // namespace

TEST_F(ConvertItemModelTest, NamesTheConversionAfterTheFirstFreeNumber)
{
    const ConvertItemModel foil(classic("Foil"));
    EXPECT_EQ(foil.nameAfterConversion(), QStringLiteral("Foil_Digital"));
    addStrategy("Foil_Digital", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    addStrategy("foil_digital_(1)", "type=3\nsource=Offset CMYK\ndestination=Proof Paper\n");
    // Names are compared without regard to case: the lower-case foil_digital_(1) still takes
    // number 1. With Foil_Digital and number 1 both gone, 2 is the first free number.
    EXPECT_EQ(foil.nameAfterConversion(), QStringLiteral("Foil_Digital_(2)"));

    ConvertItemModel custom(classic("Other"));
    // A custom name replaces the classic name plus suffix, but goes through the same search for a
    // free number.
    custom.customName = QStringLiteral("Foil_Digital");
    EXPECT_EQ(custom.nameAfterConversion(), QStringLiteral("Foil_Digital_(2)"));
    custom.customName.clear();
    custom.setSuffix(QStringLiteral("_X"));
    EXPECT_EQ(custom.nameAfterConversion(), QStringLiteral("Other_X"));
    // An empty suffix falls back to the stored one, read at each call.
    custom.setSuffix(QString());
    GeneralPreferences::instance()->setConversionPostfix("_New");
    EXPECT_EQ(custom.suffix(), QStringLiteral("_New"));
    EXPECT_EQ(custom.nameAfterConversion(), QStringLiteral("Other_New"));
}

TEST_F(ConvertItemModelTest, RowsStartFromThePreferencesAndTheLibrary)
{
    // Set before the items are built, because keepClassic is expected to start from this
    // preference.
    GeneralPreferences::instance()->setConversionCopy(false);
    // clang-format off
    const struct { const char* name; const char* extra; bool removable; int state; const char* missingInk; } table[] = {
        {"Plain",     "",                                                    true,  0, nullptr},
        {"Protected", "protected=1\n",                                       false, 0, nullptr},
        {"Known ink", "inks=Spot/Deep Red\n",                                true,  0, nullptr},
        {"Missing",   "inks=Spot/Deep Red;Zeta/Second;Alpha/First\n",        true,  3, "First"},
    };
    // clang-format on
    for (const auto& row : table) {
        // In the last row two inks are missing, and the error names Alpha/First although
        // Zeta/Second stands before it in the strategy text. The expected message therefore has
        // the book Alpha fixed and takes just the ink from the table.
        const ConvertItemModel item(classic(row.name, row.extra));
        EXPECT_EQ(item.classicRemovable, row.removable) << row.name;
        EXPECT_FALSE(item.keepClassic) << row.name;
        EXPECT_EQ(item.state, row.state) << row.name;
        EXPECT_EQ(item.suffix(), QStringLiteral("_Digital")) << row.name;
        if (row.missingInk)
            EXPECT_EQ(item.blockingError(),
                      translateToQString("THE INK '%1' IN BOOK '%2' WAS NOT FOUND IN THE DATABASE.")
                          .arg(QString::fromLatin1(row.missingInk), QStringLiteral("Alpha")))
                << row.name;
        else
            EXPECT_TRUE(item.blockingError().isEmpty()) << row.name;
    }
}

TEST_F(ConvertItemModelTest, PreferencesDialogSavesOnOkOnlyAndAppliesToAllWithoutSaving)
{
    std::vector<std::pair<QString, bool>> applied;
    auto apply = [&applied](const QString& suffix, bool keep) { applied.emplace_back(suffix, keep); };
    {
        ConversionPreferencesDialog dialog(nullptr, apply);
        EXPECT_EQ(dialog.suffixEdit()->text(), QStringLiteral("_Digital"));
        EXPECT_TRUE(dialog.keepBox()->isChecked());
        dialog.suffixEdit()->setText(QStringLiteral("_Print"));
        dialog.keepBox()->setChecked(false);
        dialog.findChild<QPushButton*>(QStringLiteral("CONVERSION PREFERENCES APPLY ALL BUTTON"))->click();
        ASSERT_EQ(applied.size(), 1u);
        // The callback gets the edited values while the stored suffix is still _Digital, so
        // applying to the rows does not depend on saving.
        EXPECT_EQ(applied[0], std::make_pair(QStringLiteral("_Print"), false));
        EXPECT_EQ(GeneralPreferences::instance()->conversionPostfix(), "_Digital");
        dialog.findChild<QPushButton*>(QStringLiteral("CONVERSION PREFERENCES CANCEL BUTTON"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(GeneralPreferences::instance()->conversionPostfix(), "_Digital");
        EXPECT_TRUE(GeneralPreferences::instance()->conversionCopy());
        // An auto-default button in a QDialog can be pressed by the Enter key, so Enter in the
        // suffix field would otherwise save, cancel or apply.
        for (const char* name : {"CONVERSION PREFERENCES OK BUTTON", "CONVERSION PREFERENCES CANCEL BUTTON",
                                 "CONVERSION PREFERENCES APPLY ALL BUTTON"})
            EXPECT_FALSE(dialog.findChild<QPushButton*>(QString::fromLatin1(name))->autoDefault()) << name;
    }
    // A second dialog is needed because the first one has already been rejected. The recorder is
    // shared by both, so its size staying at 1 shows that OK saves without applying to the rows.
    ConversionPreferencesDialog dialog(nullptr, apply);
    dialog.suffixEdit()->setText(QStringLiteral("_Print"));
    dialog.keepBox()->setChecked(false);
    dialog.findChild<QPushButton*>(QStringLiteral("CONVERSION PREFERENCES OK BUTTON"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GeneralPreferences::instance()->conversionPostfix(), "_Print");
    EXPECT_FALSE(GeneralPreferences::instance()->conversionCopy());
    EXPECT_EQ(applied.size(), 1u);
}
