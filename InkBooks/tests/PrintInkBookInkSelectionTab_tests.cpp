#include "InkBooks/PrintInkBookInkSelectionTab.h"

#include "Imported/HueCoreShared/InkBooks.h"
#include "Imported/HueCoreShared/InkModel.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/InkBookModel.h"
#include "Models/InkBooksModel.h"
#include "Models/InkModel.h"
#include "Models/tests/ColourSettingsFixture.h"
#include "View/TranslatedTexts.h"
#include "Widgets/PseudoSegmentedButton.h"
#include "WizardParts/InksListWidget.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <boost/make_shared.hpp>

#include <memory>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace {

// "Ten" has ten pages with the ink "P<n>" alone on page n.
class InkSelectionTabTest : public ModelsTest::ColourSettingsTest
{
protected:
    void SetUp() override
    {
        ColourSettingsTest::SetUp();
        ASSERT_EQ(TIDB_CreateInkBook(m_library, "Ten", TPITDB_ListPit(m_library, nullptr), 10, 2, 2, 1), 0);
        TInk* leaf = TIDB_GetInk(m_library, "Spot", "Leaf");
        for (int page = 0; page < 10; ++page)
            ASSERT_EQ(TIDB_AddInk(m_library, "Ten", page, 0, 0, leaf, ("P" + std::to_string(page + 1)).c_str(), false),
                      0);
        TInk_Kill(leaf);
        ASSERT_TRUE(createColorObjectDatabaseModel(true));
    }
    void TearDown() override
    {
        tab.reset();
        ColourSettingsTest::TearDown();
    }
    void open(const char* book, PIBSelectionMode mode, const PrintInkBookData::Entries& entries = {})
    {
        data = boost::make_shared<PrintInkBookData>();
        data->setEntries(entries);
        data->setInkBooks({findInkBook(book)});
        data->setSelectionMode(mode);
        tab = std::make_unique<PrintInkBookInkSelectionTab>(nullptr, data, nullptr);
    }
    std::vector<std::string> printed() const
    {
        std::vector<std::string> names;
        for (const auto& entry : data->entries())
            names.push_back(entry->ink()->inkName());
        return names;
    }
    void enterRange(const QString& text)
    {
        tab->pageRangeEdit()->setText(text);
        tab->pageRangeEdited();
    }

    boost::shared_ptr<PrintInkBookData> data;
    std::unique_ptr<PrintInkBookInkSelectionTab> tab;
};

using Pages = std::set<unsigned>;

} // namespace

TEST(ParsePageRange, ReadsListsAndRisingRangesWithinTheBook)
{
    // clang-format off
    const struct { const char* text; bool valid; Pages pages; } cases[] = {
        {"7-9,4",   true,  {4, 7, 8, 9}},
        {"",        true,  {}},
        {"12",      true,  {12}},
        {"0",       true,  {0}},
        {"7-",      true,  {7}},
        {"-7",      true,  {7}},
        {"3,,5",    true,  {3, 5}},
        {"9-7",     false, {}},
        {"7-7",     false, {}},
        {"3-11",    false, {}},
        {"1-2-3",   false, {}},
        {"a",       false, {}},
        {"+3",      false, {}},
        {"99999999999999999999", false, {}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto pages = PrintInkBook::parsePageRange(QString::fromLatin1(c.text), 10);
        EXPECT_EQ(pages.has_value(), c.valid) << c.text;
        if (pages && c.valid)
            EXPECT_EQ(*pages, c.pages) << c.text;
    }
}

TEST_F(InkSelectionTabTest, PageRangePrintsTheInksOfThosePagesAndRefusesBadText)
{
    open("Ten", PageRange);
    EXPECT_EQ(tab->pageCount(), 10u);
    EXPECT_TRUE(printed().empty());
    EXPECT_FALSE(tab->pageRangeEdit()->isHidden());
    EXPECT_TRUE(tab->plusMinus()->isHidden());
    enterRange("7-9,4");
    EXPECT_EQ(printed(), (std::vector<std::string>{"P4", "P7", "P8", "P9"}));
    for (const char* bad : {"9-7", "7-7", "3-11", "1-2-3"}) {
        enterRange(QString::fromLatin1(bad));
        EXPECT_TRUE(tab->pageRangeEdit()->text().isEmpty()) << bad;
        EXPECT_EQ(printed(), (std::vector<std::string>{"P4", "P7", "P8", "P9"})) << bad;
    }
    enterRange("12");
    EXPECT_TRUE(printed().empty());
}

// A failure after the text was read (here a listener of the selection that
// cannot take the new entries) empties the field and keeps what was printed.
TEST_F(InkSelectionTabTest, APageRangeThatFailsToApplyEmptiesTheFieldAndKeepsThePrint)
{
    open("Ten", PageRange);
    enterRange("2-3");
    ASSERT_EQ(printed(), (std::vector<std::string>{"P2", "P3"}));
    bool refuse = true;
    const boost::signals2::scoped_connection refusing = data->entriesChanged.connect(
        [&refuse](const PrintInkBookData::Entries&) {
            if (std::exchange(refuse, false))
                throw std::runtime_error("the job cannot take these inks");
        },
        boost::signals2::at_front);
    EXPECT_NO_THROW(enterRange("5,7"));
    EXPECT_TRUE(tab->pageRangeEdit()->text().isEmpty());
    EXPECT_EQ(printed(), (std::vector<std::string>{"P2", "P3"}));
    EXPECT_EQ(tab->inksList()->model()->rowCount(), 2);
    // The next range is applied as usual.
    enterRange("5,7");
    EXPECT_EQ(printed(), (std::vector<std::string>{"P5", "P7"}));
    EXPECT_EQ(tab->pageRangeEdit()->text(), QStringLiteral("5,7"));
}

TEST_F(InkSelectionTabTest, IndicatorNamesTheBookWithItsPageCount)
{
    // clang-format off
    const struct { const char* book; const char* key; int pages; } cases[] = {
        {"Ten",  " (%1 PAGES)", 10},
        {"Spot", " (%1 PAGES)", 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        open(c.book, EntireInkBook);
        EXPECT_EQ(tab->inkBookIndicator()->text(),
                  QString::fromStdString(findInkBook(c.book)->name()) + translateToQString(c.key).arg(c.pages));
    }
    ASSERT_EQ(TIDB_CreateInkBook(m_library, "One", TPITDB_ListPit(m_library, nullptr), 1, 2, 2, 1), 0);
    colorObjectDatabaseModel()->inkBooks()->refreshInkBook("One");
    open("One", EntireInkBook);
    EXPECT_EQ(tab->inkBookIndicator()->text(),
              QString::fromStdString(findInkBook("One")->name()) + translateToQString(" (%1 PAGE)").arg(1));
    EXPECT_EQ(tab->modeComboBox()->count(), 3);
    EXPECT_EQ(tab->modeComboBox()->itemText(2), translateToQString("INK SELECTION"));
}

TEST_F(InkSelectionTabTest, HandPickedInksComeBackAfterTheEntireBook)
{
    const InkBookModelPtr ten = findInkBook("Ten");
    open("Ten", InkSelection, {ten->entryAtPosition(2, 0, 0), ten->entryAtPosition(5, 0, 0)});
    EXPECT_EQ(printed(), (std::vector<std::string>{"P3", "P6"}));
    EXPECT_FALSE(tab->plusMinus()->isHidden());
    tab->modeComboBox()->setCurrentIndex(EntireInkBook);
    EXPECT_EQ(data->selectionMode(), EntireInkBook);
    EXPECT_EQ(printed().size(), 10u);
    EXPECT_EQ(tab->inksList()->model()->rowCount(), 10);
    tab->modeComboBox()->setCurrentIndex(InkSelection);
    EXPECT_EQ(printed(), (std::vector<std::string>{"P3", "P6"}));

    // Minus removes every selected ink from the list and the print.
    tab->inksList()->selectAll();
    tab->removeInks();
    EXPECT_TRUE(printed().empty());
}

TEST_F(InkSelectionTabTest, PlusIsOfferedOnlyWhileInksAreMissing)
{
    const InkBookModelPtr spot = findInkBook("Spot");
    PrintInkBookData::Entries all = spot->occupiedEntries();
    open("Spot", InkSelection, all);
    tab->updatePlusMinus();
    const QToolButton* plus = tab->plusMinus()->buttonAt(0);
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->objectName(), "PRINT INK BOOK INKS LIST PLUS");
    EXPECT_FALSE(plus->isEnabled());
    all.pop_back();
    data->setEntries(all);
    tab->updatePlusMinus();
    EXPECT_TRUE(plus->isEnabled());
}
