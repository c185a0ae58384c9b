#include "InkBooks/PrintInkBookLayoutTab.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "Preferences/GeneralPreferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

#include <boost/make_shared.hpp>

#include <memory>

namespace {

class LayoutTabTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
        multiPageBefore = GeneralPreferences::instance()->pitUseMultiPage();
        // A large spot-colour book by the name the library treats as one.
        ASSERT_EQ(TIDB_CreateInkBook(m_library, "pantone", TPITDB_ListPit(m_library, nullptr), 1, 12, 2, 1), 0);
        colorObjectDatabaseModel()->inkBooks()->refreshInkBook("pantone");
    }
    void TearDown() override
    {
        tab.reset();
        GeneralPreferences::instance()->setPitUseMultiPage(multiPageBefore);
        ColourSettingsTest::TearDown();
    }
    void open(const char* book, PIBSelectionMode mode)
    {
        data = boost::make_shared<PrintInkBookData>();
        data->setInkBooks({findInkBook(book)});
        data->setSelectionMode(mode);
        tab = std::make_unique<PrintInkBookLayoutTab>(data, nullptr);
    }
    boost::shared_ptr<PrintInkBookData> data;
    std::unique_ptr<PrintInkBookLayoutTab> tab;
    bool multiPageBefore = false;
};

TEST_F(LayoutTabTest, OpensWithTheBooksEmptyPatchChoiceAndRowsPerStrip)
{
    // clang-format off
    const struct { const char* book; bool include; int spin; int strip; } books[] = {
        {"Spot",    false, 2,  2},
        {"pantone", true,  10, 12}, // the box shows at most 10; the record keeps 12
    };
    // clang-format on
    for (const auto& b : books) {
        open(b.book, EntireInkBook);
        EXPECT_EQ(tab->includeButton()->isChecked(), b.include) << b.book;
        EXPECT_EQ(data->preserveLayout(), b.include) << b.book;
        EXPECT_EQ(tab->patchesPerStripBox()->value(), b.spin) << b.book;
        EXPECT_FALSE(tab->patchesPerStripBox()->isEnabled());
        EXPECT_EQ(data->patchesPerStrip(), b.strip) << b.book;
        EXPECT_TRUE(tab->fromInkBookBox()->isChecked());
        EXPECT_TRUE(data->columnAndPageNumbers());
        EXPECT_EQ(tab->layoutStyleComboBox()->itemText(0), QStringLiteral("PANTONE INK BOOK FORMAT"));
        EXPECT_EQ(tab->layoutStyleComboBox()->itemText(1), QStringLiteral("SMALL INK BOOK FORMAT"));
    }
    // Unchecking keeps the value until the box changes.
    tab->fromInkBookBox()->setChecked(false);
    EXPECT_TRUE(tab->patchesPerStripBox()->isEnabled());
    EXPECT_EQ(data->patchesPerStrip(), 12);
    tab->patchesPerStripBox()->setValue(3);
    EXPECT_EQ(data->patchesPerStrip(), 3);
}

TEST_F(LayoutTabTest, SmallFormatResetsAndDisablesTheAddedInformation)
{
    open("Spot", EntireInkBook);
    tab->outputValuesBox()->setChecked(true);
    tab->columnAndPageNumbersBox()->setChecked(false);
    EXPECT_TRUE(data->outputValues());
    tab->layoutStyleComboBox()->setCurrentIndex(1);
    EXPECT_EQ(data->layoutStyle(), 1);
    for (QCheckBox* box : {tab->outputValuesBox(), tab->expectedDeltaEBox(), tab->markOutOfGamutBox()}) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_FALSE(data->outputValues());
    EXPECT_TRUE(data->columnAndPageNumbers());
    tab->layoutStyleComboBox()->setCurrentIndex(0);
    EXPECT_EQ(data->layoutStyle(), 0);
    EXPECT_TRUE(tab->outputValuesBox()->isEnabled());
    EXPECT_FALSE(tab->outputValuesBox()->isChecked());
}

TEST_F(LayoutTabTest, SelectionModeRulesTheEmptyPatchesAndTheStripCount)
{
    open("pantone", InkSelection);
    EXPECT_TRUE(tab->skipButton()->isChecked());
    EXPECT_FALSE(tab->includeButton()->isEnabled());
    EXPECT_FALSE(tab->skipButton()->isEnabled());
    EXPECT_FALSE(data->preserveLayout());

    tab->fromInkBookBox()->setChecked(false);
    data->setSelectionMode(PageRange);
    EXPECT_TRUE(tab->fromInkBookBox()->isChecked());
    EXPECT_FALSE(tab->fromInkBookBox()->isEnabled());
    EXPECT_TRUE(tab->includeButton()->isEnabled());
    EXPECT_EQ(data->patchesPerStrip(), 12);

    data->setSelectionMode(EntireInkBook);
    EXPECT_TRUE(tab->fromInkBookBox()->isEnabled());
}

TEST_F(LayoutTabTest, StepAndRepeatStartsFromAndWritesThePreference)
{
    GeneralPreferences::instance()->setPitUseMultiPage(true);
    open("Spot", EntireInkBook);
    QCheckBox* box = tab->findChild<QCheckBox*>(QStringLiteral("MULTIPAGE PDF CHECKBOX"));
    ASSERT_EQ(box, tab->stepAndRepeatBox());
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    EXPECT_FALSE(data->stepAndRepeat());
    EXPECT_FALSE(GeneralPreferences::instance()->pitUseMultiPage());
}

} // namespace
