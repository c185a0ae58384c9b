// Typed numbers in C, German and French: the locale's decimal sign and the
// other one read alike; a second sign, a group separator (the locale's, or
// the point or comma that is not its decimal sign, in a grouped form), a
// letter or digits of two scripts are refused with a word and never dropped.
#include "Widgets/ItemDelegates.h"
#include "Widgets/NumberEntry.h"
#include "Widgets/RevertingLineEdit.h"
#include "Widgets/Style.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

// Feeds texts to the number reader and to the widgets built on it, and checks the value, the
// refusal word and what reaches a model. The table tests call readTypedNumber directly; later ones
// type key by key into spin boxes, validated line edits and delegate editors, where half-typed
// prefixes count too. Refusal words go through one installed translator, so CatalogueTexts puts a
// catalogue in place for the length of a test and takes it out again. Widget tests show and
// activate a window before they move the focus, and delegate tests make the calls of a view by
// hand: create the editor, fill it, write it back.
const QLocale kC = QLocale::c();
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFrench(QLocale::French, QLocale::France);
// Russian also has a decimal comma but does not print the point as its group sign, so "1.000" here
// tests the rule for the other sign rather than the locale's own separator.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);
// Swiss German has a decimal point, so the comma is the suspect sign: "1,000" is refused here
// while kGerman reads the same text as 1.
const QLocale kSwiss(QLocale::German, QLocale::Switzerland);

TEST(ReadTypedNumber, ReadsBothDecimalSignsAndRefusesWhatWouldMoveTheValue)
{
    // Asked of Qt rather than written out: the French group sign is a kind of no-break space, and
    // which one depends on the locale data Qt carries.
    const QString frenchGroup = kFrench.groupSeparator();
    // clang-format off
    const struct { QLocale locale; QString text; QValidator::State state; double value; } cases[] = {
        {kC,      "6.1",     QValidator::Acceptable,   6.1},
        {kC,      "6,1",     QValidator::Acceptable,   6.1},
        {kC,      "1,000.5", QValidator::Invalid,      0},
        {kC,      "6a",      QValidator::Invalid,      0},
        {kC,      "-2.5",    QValidator::Acceptable,  -2.5},
        {kGerman, "7,5",     QValidator::Acceptable,   7.5},
        {kGerman, "7.5",     QValidator::Acceptable,   7.5},
        {kGerman, "6.1",     QValidator::Acceptable,   6.1},
        {kGerman, "1.000,5", QValidator::Invalid,      0},
        {kGerman, "7,5,",    QValidator::Invalid,      0},
        {kGerman, "x",       QValidator::Invalid,      0},
        {kGerman, "1 000",   QValidator::Invalid,      0},
        {kFrench, "6,1",     QValidator::Acceptable,   6.1},
        {kFrench, "6.1",     QValidator::Acceptable,   6.1},
        {kFrench, "1" + frenchGroup + "000", QValidator::Invalid, 0},
        {kFrench, "e",       QValidator::Invalid,      0},
        // A dot groups thousands in print where a comma is the decimal sign.
        {kFrench, "1.000",   QValidator::Invalid,      0},
        {kFrench, "18.205",  QValidator::Invalid,      0},
        {kFrench, "1.000,5", QValidator::Invalid,      0},
        {kRussian, "1.000",  QValidator::Invalid,      0},
        {kSwiss,  "1,000",   QValidator::Invalid,      0},
        // Digits of one script each, in two scripts together.
        {kC,      "9\uFF11", QValidator::Invalid,      0},
        {kGerman, "2\u0662", QValidator::Invalid,      0},
        {kFrench, "\u0661\u06F2", QValidator::Invalid, 0},
        {kC,      "",        QValidator::Intermediate, 0},
        {kGerman, "-",       QValidator::Intermediate, 0},
        {kGerman, ",",       QValidator::Intermediate, 0},
        {kGerman, ",5",      QValidator::Acceptable,   0.5},
        {kGerman, "30,",     QValidator::Acceptable,   30},
        {kGerman, " 26,3 ",  QValidator::Acceptable,   26.3},
    };
    // clang-format on
    for (const auto& c : cases) {
        // No decimals argument is passed, so these rows test the reading of signs and digits
        // without a limit on decimals: "6,1" and "6.1" both give 6.1 in kC.
        const TypedNumber r = readTypedNumber(c.text, c.locale);
        // The locale goes into the message because the same text stands under several locales with
        // different outcomes, such as "1.000".
        EXPECT_EQ(r.state, c.state) << c.locale.name().toStdString() << " " << c.text.toStdString();
        if (c.state == QValidator::Acceptable)
            EXPECT_DOUBLE_EQ(r.value, c.value) << c.text.toStdString();
        // The word is tied to Invalid alone. An unfinished text such as "-" or "," is Intermediate
        // and must give no word, or the user would be scolded after the first key.
        EXPECT_EQ(r.refusal.isEmpty(), c.state != QValidator::Invalid) << c.text.toStdString();
    }
}

// A catalogue's texts through the widgets' translator, as the program
// installs its own; the keys asked are kept.
class CatalogueTexts
{
public:
    // The installed function holds a pointer to this object, so the object must outlive each
    // lookup made through it. A key without a text comes back as itself, which lets a test that
    // supplies few texts still get a readable word.
    explicit CatalogueTexts(std::map<std::string, QString> texts) : m_texts(std::move(texts))
    {
        // The key is recorded before the lookup, so a key that has no text is kept in asked as
        // well.
        setTranslator([this](const std::string& key) {
            asked.insert(key);
            const auto it = m_texts.find(key);
            return it != m_texts.end() ? it->second : QString::fromStdString(key);
        });
    }
    // Runs before the members are destroyed, so the translator is gone before the map it reads. It
    // sets an empty function and does not restore an earlier one; two of these objects alive at
    // once would therefore disturb each other.
    ~CatalogueTexts() { setTranslator(TranslatorFunction()); }
    // A copy would leave the translator pointing at the first object, and its destructor would
    // remove a translator it had not installed. Deleting the copies also keeps the compiler from
    // supplying moves.
    CatalogueTexts(const CatalogueTexts&) = delete;
    CatalogueTexts& operator=(const CatalogueTexts&) = delete;

    // A set, so a key asked for many times is checked once.
    std::set<std::string> asked;

private:
    std::map<std::string, QString> m_texts;
};

// The program's English catalogue, read as the program reads it.
std::map<std::string, QString> programCatalogue()
{
    // Stays empty if the file cannot be opened, since the first getline then fails; the callers
    // have to notice that themselves.
    std::map<std::string, QString> texts;
    // The path is joined from string literals at compile time, so the test finds the file whatever
    // directory it is started from, as long as the source tree is there.
    std::ifstream in(ZQ_SOURCE_DIR "/../ChromacoreAssistant/Resources/Localization/en/Chromaplan.strings");
    std::string line;
    while (std::getline(in, line)) {
        // The first tab parts key from text, so a text may hold further tabs. For "KEY\tWord" the
        // tab is at 3, the key is "KEY" and the text starts at 4. A tab at 0 would mean an empty
        // key and is skipped with the comments and blank lines.
        const auto tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos || tab == 0)
            continue;
        // emplace does not overwrite, so of two lines with the same key the first one counts. The
        // text is read as UTF-8.
        texts.emplace(line.substr(0, tab), QString::fromStdString(line.substr(tab + 1)));
    }
    return texts;
}

// Installs the English texts for a test and removes them after it. The test framework builds a new
// fixture for each test, so the catalogue is read again and no asked keys carry over.
class ProgramTexts : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing catalogue shows as
    // one clear message and not as a row of wrong words.
    void SetUp() override { ASSERT_FALSE(catalogue.empty()) << "the program's English catalogue was not read"; }
    // Must stay above texts: members are initialised in the order of declaration, and texts takes
    // its copy from this map.
    std::map<std::string, QString> catalogue = programCatalogue();
    CatalogueTexts texts{catalogue};
};

// Pins the whole sentence, so a change of wording in the catalogue has to be matched here. The
// rows also fix which reason wins: "1.000" in kGerman is called grouped even with 0 or 3 decimals,
// ahead of "not a whole number" and although three decimals would fit. "1.000.5" is not in groups
// of three, so it gets the general word instead.
TEST_F(ProgramTexts, RefusalsSayWhyAndShowTheLocalesForm)
{
    const QString frenchGroup = kFrench.groupSeparator();
    // clang-format off
    const struct { QLocale locale; QString text; int decimals; QString word; } cases[] = {
        {kGerman, "1.000,5", -1, "Not taken: \"1.000,5\" has a group separator. Type the number without one, as in 1000,5."},
        {kGerman, "1.000",    3, "Not taken: \"1.000\" has a group separator. Type the number without one, as in 1000."},
        {kGerman, "1.000",    2, "Not taken: \"1.000\" has a group separator. Type the number without one, as in 1000."},
        {kGerman, "1.000",    0, "Not taken: \"1.000\" has a group separator. Type the number without one, as in 1000."},
        {kGerman, "-18.205", -1, "Not taken: \"-18.205\" has a group separator. Type the number without one, as in -18205."},
        {kC,      "1,000",    2, "Not taken: \"1,000\" has a group separator. Type the number without one, as in 1000."},
        {kC,      "1,000.5",  1, "Not taken: \"1,000.5\" has a group separator. Type the number without one, as in 1000.5."},
        {kC,      "12,345,678", -1, "Not taken: \"12,345,678\" has a group separator. Type the number without one, as in 12345678."},
        {kFrench, "1" + frenchGroup + "000", -1, "Not taken: \"1" + frenchGroup + "000\" has a group separator. Type the number without one, as in 1000."},
        {kFrench, "1 000,5", -1, "Not taken: \"1 000,5\" has a group separator. Type the number without one, as in 1000,5."},
        {kGerman, "1.000.5", -1, "Not a number: \"1.000.5\". Type one decimal sign and no group separator, as in 7,5."},
        {kFrench, "1.000",   -1, "Not taken: \"1.000\" has a group separator. Type the number without one, as in 1000."},
        {kFrench, "1.000",    0, "Not taken: \"1.000\" has a group separator. Type the number without one, as in 1000."},
        {kFrench, "18.205",   3, "Not taken: \"18.205\" has a group separator. Type the number without one, as in 18205."},
        {kFrench, "-1.000.000", -1, "Not taken: \"-1.000.000\" has a group separator. Type the number without one, as in -1000000."},
        {kFrench, "1.000,5", -1, "Not taken: \"1.000,5\" has a group separator. Type the number without one, as in 1000,5."},
        {kSwiss,  "18,205",  -1, "Not taken: \"18,205\" has a group separator. Type the number without one, as in 18205."},
        {kC,      "9\uFF11", -1, "Not a number: \"9\uFF11\" has digits of two scripts. Type every digit in one."},
        {kGerman, "2\u0662",  0, "Not a number: \"2\u0662\" has digits of two scripts. Type every digit in one."},
        {kFrench, "\u0661,5", -1, "Not a number: \"\u0661,5\" has digits of two scripts. Type every digit in one."},
        {kC,      "6a",      -1, "Not a number: \"6a\". Type digits and one decimal sign, as in 7.5."},
        {kGerman, "7.5",      0, "Not a whole number: \"7.5\"."},
        {kC,      "4x",       0, "Not a whole number: \"4x\"."},
        {kGerman, "4 5",      0, "Not a whole number: \"4 5\"."},
        {kGerman, "7,555",    2, "At most 2 decimals: \"7,555\"."},
        {kC,      "7.55",     1, "At most one decimal: \"7.55\"."},
        {kGerman, "1,000",    1, "At most one decimal: \"1,000\"."},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A limit of 0 asks for a whole number, a positive one caps the decimals, and -1 sets no
        // cap. With 1, kGerman "1,000" has three decimals after its own sign and is refused for
        // that, not as a grouped number.
        const TypedNumber r = readTypedNumber(c.text, c.locale, c.decimals);
        EXPECT_EQ(r.state, QValidator::Invalid) << c.text.toStdString();
        // The suggested form drops the group signs and keeps the minus and the locale's decimal
        // sign: "-18.205" suggests -18205, and "1,000.5" in kC suggests 1000.5.
        EXPECT_EQ(r.refusal, c.word) << c.locale.name().toStdString() << " " << c.text.toStdString();
    }
}

// Just past each refusal of a grouped form: the same digits without the
// group sign, the other decimal sign where the text is no grouped form,
// and groups that are not of three.
TEST(ReadTypedNumber, TakesTheTextsJustPastTheGroupedForms)
{
    // clang-format off
    const struct { QLocale locale; const char* text; int decimals; double value; } cases[] = {
        {kGerman, "1000",     3, 1000},
        {kGerman, "1000,5",  -1, 1000.5},
        {kGerman, "1.5",     -1, 1.5},
        {kGerman, "7.5",      1, 7.5},
        {kGerman, "18.2",    -1, 18.2},
        {kGerman, "18.20",    2, 18.2},
        {kGerman, "1.0000",   4, 1.0},
        {kGerman, "1234.567", 3, 1234.567},
        {kGerman, "1,000",    3, 1.0},
        {kC,      "1000",     2, 1000},
        {kC,      "1,5",      1, 1.5},
        {kC,      "1.000",    3, 1.0},
        {kC,      "1,00",     2, 1.0},
        {kFrench, "1000",    -1, 1000},
        {kFrench, "7.5",      1, 7.5},
        {kFrench, "1.0000",   4, 1.0},
        {kFrench, "18.20",    2, 18.2},
        {kFrench, "18.2055", -1, 18.2055},
        {kFrench, "1.00",     2, 1.0},
        {kFrench, "1000,5",  -1, 1000.5},
        {kFrench, "1,000",    3, 1.0},
        {kRussian, "1.5",    -1, 1.5},
        {kSwiss,  "1.000",    3, 1.0},
        {kSwiss,  "1,5",     -1, 1.5},
        // Digits of one script other than the Latin one.
        {kC,      "\uFF11\uFF12", -1, 12},
        {kFrench, "\u0661\u0662\u0663,\u0665", -1, 123.5},
        {kGerman, "\u096F", 0, 9},
        {kC,      "\u06F1\u06F0.\u06F5", 1, 10.5},
        {kGerman, "7",        0, 7},
        {kGerman, "7,55",     2, 7.55},
        {kC,      "7.5",      1, 7.5},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Whether the other sign groups depends on the digits around it. In kGerman "18.205" has
        // three digits after the point and is refused, but "18.20" and "1.0000" do not, and
        // "1234.567" has four before it, so these read as decimals. The locale's own sign is never
        // taken for a group sign: "1,000" is 1 there.
        const TypedNumber r = readTypedNumber(c.text, c.locale, c.decimals);
        EXPECT_EQ(r.state, QValidator::Acceptable) << c.locale.name().toStdString() << " " << c.text;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

// The function answers whether it could read and puts the number in its last argument, so the
// checks cover both the answer and what happens to that argument.
TEST(NumberOfVariant, ReadsNumbersAndTheTextAModelShows)
{
    // A value that no row yields, so a call that returned true without storing anything would
    // show.
    double v = -1;
    EXPECT_TRUE(numberOfVariant(QVariant(26.3), kGerman, v));
    EXPECT_DOUBLE_EQ(v, 26.3);
    EXPECT_TRUE(numberOfVariant(QVariant(QString("26,3")), kGerman, v));
    EXPECT_DOUBLE_EQ(v, 26.3);
    EXPECT_TRUE(numberOfVariant(QVariant(QString("26.3")), kFrench, v));
    EXPECT_DOUBLE_EQ(v, 26.3);
    // Set again because v now holds 26.3, and the next checks need to see it left alone.
    v = -1;
    EXPECT_FALSE(numberOfVariant(QVariant(QString("n/a")), kGerman, v));
    EXPECT_FALSE(numberOfVariant(QVariant(), kGerman, v));
    // After both a text that is no number and an empty variant, v still has its old value. A
    // caller can therefore keep a default in it.
    EXPECT_DOUBLE_EQ(v, -1);
}

// A shown spin box of two decimals from 0 to 999, in a locale.
struct SpinBoxWindow
{
    // Qt rounds the range to the decimals in force, so the decimals are set first. The box is at 0
    // when typing begins, which is the value that refused rows fall back to.
    explicit SpinBoxWindow(const QLocale& locale)
    {
        box.setLocale(locale);
        box.setDecimals(2);
        box.setRange(0, 999);
        box.show();
        box.activateWindow();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. The wait comes before setFocus because keyboard focus takes
        // effect in an active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box, 60000));
        box.setFocus();
    }
    // Types the text as a user would and returns the value after Return. Each key is validated on
    // its own, so the box passes through every prefix, such as "6" on the way to "6x".
    double type(const QString& text)
    {
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        // A key the test library cannot name (a digit of another script)
        // comes as the text a keyboard of that script sends.
        for (const QChar ch : text)
            if (ch.unicode() < 0x80)
                QTest::keyClick(&box, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        // Return ends the entry: a text that reads becomes the value, and a refused one gives way
        // to the value the box had.
        QTest::keyClick(&box, Qt::Key_Return);
        return box.value();
    }
    NumberSpinBox box;
};

TEST(NumberSpinBox, TypedTolerancesAreTheNumbersMeantInEveryLocale)
{
    // clang-format off
    const struct { QLocale locale; const char* typed; double value; bool refused; } cases[] = {
        {kGerman, "7.5",     7.5,  false},
        {kGerman, "6.1",     6.1,  false},
        {kGerman, "7,5",     7.5,  false},
        {kGerman, "1.000,5", 0.0,  true},   // back to the value it had
        {kGerman, "6x",      0.0,  true},
        {kFrench, "6.1",     6.1,  false},
        {kFrench, "6,1",     6.1,  false},
        {kFrench, "1.000",   0.0,  true},   // a thousand in print, or one
        {kFrench, "18.205",  0.0,  true},
        {kFrench, "18.20",   18.2, false},
        {kFrench, "9\uFF11",  0.0,  true},   // digits of two scripts
        {kFrench, "\uFF19\uFF11", 91, false},
        {kC,      "6,1",     6.1,  false},
        {kC,      "6.1",     6.1,  false},
        {kC,      "1,000",   0.0,  true},
        {kC,      "999",     999,  false},  // the top of the range
        {kC,      "9999",    0.0,  true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A new box for each row, so the value starts at 0 and no word from the row before is left
        // over.
        SpinBoxWindow w(c.locale);
        // For "6x" the expected 0 shows that the 6 read on the way was not kept. "9999" is refused
        // outright and not cut to the top of 999.
        EXPECT_DOUBLE_EQ(w.type(c.typed), c.value) << c.locale.name().toStdString() << " " << c.typed;
        // Read after the typing has ended: the word must still be there although the box has
        // already gone back to its old value.
        EXPECT_EQ(!w.box.refusal().isEmpty(), c.refused) << c.typed;
    }
}

TEST(NumberSpinBox, ShowsValuesWithoutGroupSeparators)
{
    NumberSpinBox box;
    box.setLocale(kGerman);
    box.setRange(0, 1e6);
    box.setDecimals(2);
    // A box that printed "1.234,50" would show a text that its own reader refuses, so the number
    // could not be edited and entered again.
    EXPECT_EQ(box.textFromValue(1234.5), "1234,50");
    // No decimals are set on this one, and the expected text has no ",00" after the whole number.
    DoubleSpinBox whole;
    whole.setLocale(kGerman);
    EXPECT_EQ(whole.textFromValue(1234), "1234");
}

// Every word a number field gives is a key of the program's catalogue: a
// translated build shows it in its own language, filled in the same way.
TEST(ReadTypedNumber, RefusalsAreShownInTheTranslatedBuildsLanguage)
{
    // Kept as a plain map and not installed. The French texts below answer the lookups, and this
    // map is used at the end to check the keys they were asked for.
    const std::map<std::string, QString> english = programCatalogue();
    // The keys are the English sentences in capitals with numbered places. A key spelt differently
    // from the one the reader asks for would come back untranslated and fail the comparison.
    CatalogueTexts french({
        {"OUT OF RANGE: FROM %1 TO %2.", QString::fromUtf8("Hors limites : de %1 à %2.")},
        {"NOT A WHOLE NUMBER: \"%1\".", QString::fromUtf8("Pas un nombre entier : « %1 ».")},
        {"NOT A NUMBER: \"%1\". TYPE ONE DECIMAL SIGN AND NO GROUP SEPARATOR, AS IN %2.",
         QString::fromUtf8("Pas un nombre : « %1 ». Un seul signe décimal, sans séparateur de milliers, comme %2.")},
        {"NOT A NUMBER: \"%1\". TYPE DIGITS AND ONE DECIMAL SIGN, AS IN %2.",
         QString::fromUtf8("Pas un nombre : « %1 ». Des chiffres et un signe décimal, comme %2.")},
        {"AT MOST %1 DECIMALS: \"%2\".", QString::fromUtf8("Au plus %1 décimales : « %2 ».")},
        {"AT MOST ONE DECIMAL: \"%1\".", QString::fromUtf8("Au plus une décimale : « %1 ».")},
        {"NOT TAKEN: \"%1\" HAS A GROUP SEPARATOR. TYPE THE NUMBER WITHOUT ONE, AS IN %2.",
         QString::fromUtf8("Refusé : « %1 » a un séparateur de milliers. Tapez le nombre sans lui, comme %2.")},
        {"NOT A NUMBER: \"%1\" HAS DIGITS OF TWO SCRIPTS. TYPE EVERY DIGIT IN ONE.",
         QString::fromUtf8("Pas un nombre : « %1 » a des chiffres de deux écritures. Tapez-les dans une seule.")},
    });
    EXPECT_EQ(
        readTypedNumber("2\u0662", kFrench).refusal,
        QString::fromUtf8("Pas un nombre : « 2\u0662 » a des chiffres de deux écritures. Tapez-les dans une seule."));
    EXPECT_EQ(
        readTypedNumber("18.205", kFrench).refusal,
        QString::fromUtf8("Refusé : « 18.205 » a un séparateur de milliers. Tapez le nombre sans lui, comme 18205."));
    // The separator is joined on outside the UTF-8 literals so that the expected word holds the
    // same character as the typed text.
    EXPECT_EQ(readTypedNumber("1" + kFrench.groupSeparator() + "000,5", kFrench).refusal,
              QString::fromUtf8("Refusé : « 1") + kFrench.groupSeparator()
                  + QString::fromUtf8("000,5 » a un séparateur de milliers. Tapez le nombre sans lui, comme 1000,5."));
    EXPECT_EQ(
        readTypedNumber("1,5.5", kFrench).refusal,
        QString::fromUtf8("Pas un nombre : « 1,5.5 ». Un seul signe décimal, sans séparateur de milliers, comme 7,5."));
    // One decimal has a key of its own, without a place for the count; two decimals below fill the
    // count into the plural text.
    EXPECT_EQ(readTypedNumber("7,55", kFrench, 1).refusal, QString::fromUtf8("Au plus une décimale : « 7,55 »."));
    EXPECT_EQ(readTypedNumber("6a", kFrench).refusal,
              QString::fromUtf8("Pas un nombre : « 6a ». Des chiffres et un signe décimal, comme 7,5."));
    EXPECT_EQ(readTypedNumber("7,5", kFrench, 0).refusal, QString::fromUtf8("Pas un nombre entier : « 7,5 »."));
    EXPECT_EQ(readTypedNumber("7,555", kFrench, 2).refusal, QString::fromUtf8("Au plus 2 décimales : « 7,555 »."));
    // The arguments are the lowest value, the highest value and the decimals, so this one takes
    // whole numbers from 1 to 7.
    TypedNumberValidator validator(1, 7, 0);
    validator.setLocale(kFrench);
    // validate takes its text and cursor position by reference, so both need variables.
    QString typed = "8";
    int position = 1;
    // Intermediate, not Invalid: a line edit drops a key that makes its text Invalid, and the user
    // would then see neither the 8 nor the reason.
    EXPECT_EQ(validator.validate(typed, position), QValidator::Intermediate);
    EXPECT_EQ(validator.refusal(), QString::fromUtf8("Hors limites : de 1 à 7."));
    // A typed text that looks like a placeholder is shown as typed.
    EXPECT_EQ(readTypedNumber("%2x", kC).refusal,
              QString::fromUtf8("Pas un nombre : « %2x ». Des chiffres et un signe décimal, comme 7.5."));
    // Each key asked has its English text in the program's catalogue.
    for (const std::string& key : french.asked)
        EXPECT_TRUE(english.count(key)) << key;
}

// Uses the English fixture because the word itself is compared. Dropping the point would give 75
// and cutting at it 7, both within the range, so neither mistake would be caught by the limits.
TEST_F(ProgramTexts, WholeNumberSpinBoxRefusesADecimalSignRatherThanDroppingIt)
{
    for (const QLocale& locale : {kC, kGerman, kFrench}) {
        WholeNumberSpinBox box;
        box.setLocale(locale);
        // A new box is at 0, and this lifts it to 1; that is the value expected after the refusal.
        box.setRange(1, 2000);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box, 60000));
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, "7.5");
        EXPECT_EQ(box.text(), "7.5") << "kept as typed beside the word";
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(box.value(), 1) << locale.name().toStdString();
        EXPECT_EQ(box.refusal(), "Not a whole number: \"7.5\".");
        box.selectAll();
        QTest::keyClicks(&box, "1500");
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(box.value(), 1500);
        // Shown without a separator in all three locales, so the text can be typed over or read
        // again.
        EXPECT_EQ(box.text(), "1500");
    }
}

// Checks the validator by direct calls, without keys or focus. Texts that readTypedNumber calls
// Invalid come out as Intermediate here.
TEST(TypedNumberValidator, LineEditsTakeBothSignsAndRefuseTheRest)
{
    QLineEdit edit;
    edit.setLocale(kGerman);
    // The edit is the parent because setValidator does not take ownership.
    auto* validator = new TypedNumberValidator(0, 100, 2, &edit);
    // A validator has its own locale and does not follow that of its line edit, so both are set.
    validator->setLocale(kGerman);
    edit.setValidator(validator);
    // clang-format off
    const struct { const char* text; QValidator::State state; } cases[] = {
        {"7.5", QValidator::Acceptable}, {"7,5", QValidator::Acceptable}, {"100", QValidator::Acceptable},
        {"100,01", QValidator::Intermediate}, {"1.000", QValidator::Intermediate}, {"a", QValidator::Intermediate},
        {"", QValidator::Intermediate},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A fresh copy for each row, as validate may change the text it is given.
        QString text = c.text;
        int at = 0;
        EXPECT_EQ(validator->validate(text, at), c.state) << c.text;
    }
    QString refused = "1.000";
    int at = 0;
    // Called for its effect on refusal(), which tells of the text validated last; after the loop
    // that was the empty one.
    validator->validate(refused, at);
    EXPECT_FALSE(validator->refusal().isEmpty());
    double v = 0;
    EXPECT_FALSE(readNumberField("1.000,5", kGerman, v));
    EXPECT_TRUE(readNumberField("7.5", kGerman, v));
    EXPECT_DOUBLE_EQ(v, 7.5);
}

// Leaving a line edit with a refused text keeps the text as typed beside its
// word: it is never rounded or stripped into a number the user did not type
// ("3,5" into a whole 4, "100,01" into 100).
TEST(TypedNumberValidator, ARefusedTextIsKeptWhenTheFieldIsLeft)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* next = new QLineEdit(&window);
    const struct
    {
        int decimals;
        const char* typed;
    } cases[] = {{0, "3,5"}, {0, "3.5"}, {0, "9"}, {2, "100,01"}, {2, "7,555"}, {2, "1.000,5"}};
    for (const auto& c : cases) {
        // A new validator replaces the one of the row before, which stays a child of the edit
        // until the edit is destroyed. The limit of 7 makes "9" a text that is a number but out of
        // range.
        auto* validator = new TypedNumberValidator(1, c.decimals == 0 ? 7 : 100, c.decimals, edit);
        validator->setLocale(kGerman);
        edit->setLocale(kGerman);
        edit->setValidator(validator);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
        edit->setFocus();
        edit->clear();
        // Made after the focus and the clearing, so it counts what the typing and the leaving
        // bring about.
        QSignalSpy finished(edit, &QLineEdit::editingFinished);
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        // Return and loss of focus are two separate ways for a line edit to finish, so a row goes
        // through both.
        next->setFocus();
        EXPECT_EQ(edit->text(), c.typed);
        EXPECT_FALSE(edit->hasAcceptableInput()) << c.typed;
        // The signal stands for a finished entry, so code that listens to it must not hear of a
        // refused text.
        EXPECT_EQ(finished.count(), 0) << c.typed;
    }
    // Just inside: a text that reads is finished as typed.
    auto* whole = new TypedNumberValidator(1, 7, 0, edit);
    whole->setLocale(kGerman);
    edit->setValidator(whole);
    edit->setFocus();
    edit->clear();
    QSignalSpy finished(edit, &QLineEdit::editingFinished);
    QTest::keyClicks(edit, "7");
    next->setFocus();
    EXPECT_EQ(edit->text(), "7");
    // No Return was sent here: the one signal comes from leaving the field.
    EXPECT_EQ(finished.count(), 1);
}

// Ctrl+Z in a field: the word on screen follows the text it brings back.
TEST(TypedNumberValidator, TheWordFollowsTheTextCtrlZBringsBack)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    auto* validator = new TypedNumberValidator(0, 100, 2, edit);
    validator->setLocale(kGerman);
    edit->setLocale(kGerman);
    edit->setValidator(validator);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
    edit->setFocus();
    QTest::keyClicks(edit, "12,5");
    // Leaves the field with an accepted text, so that "12,5" is what a later undo has to bring
    // back.
    QTest::keyClick(edit, Qt::Key_Tab);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "1.000");
    // Kept as a copy, because the undo below changes what refusal() returns and the tooltip check
    // at the end still needs the old word.
    const QString word = validator->refusal();
    // Fatal, since an empty word would equal the text of no tooltip and the next check would pass
    // for nothing.
    ASSERT_FALSE(word.isEmpty());
    EXPECT_EQ(QToolTip::text(), word);
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // A single undo has to remove all five typed keys and bring back the selected text they
    // replaced.
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_TRUE(validator->refusal().isEmpty());
    // The word goes as a tooltip goes: once its fade has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QToolTip::isVisible() || QToolTip::text() != word; }, 60000));
}

// The delegate as the program's models feed it: the text they show, in the
// user's locale.
struct GermanByDefault
{
    // Changes the default for the whole process, which widgets and locales made afterwards pick
    // up.
    GermanByDefault() { QLocale::setDefault(kGerman); }
    // Sets the C locale and not the one found at the start, so tests that follow run in C.
    ~GermanByDefault() { QLocale::setDefault(QLocale::c()); }
};

// The locale is a base class because bases are built before members and destroyed after them: the
// model and the view live wholly under the German default.
struct LocaleTable : GermanByDefault
{
    LocaleTable() : model(1, 1)
    {
        // A string and not a number, so the delegate has to read "26,3" by the locale. The model
        // takes ownership of the item.
        model.setItem(0, 0, new QStandardItem(QStringLiteral("26,3")));
        view.setModel(&model);
        view.show();
    }
    // Declared above the view so that it is destroyed after it; setModel does not take ownership.
    QStandardItemModel model;
    QTableView view;
};

TEST(DoubleSpinBoxItemDelegate, OpensAtTheValueTheModelShowsInItsLocale)
{
    LocaleTable t;
    DoubleSpinBoxItemDelegate delegate(
        &t.view, [](QDoubleSpinBox* box) { box->setRange(0, 200), box->setDecimals(1); }, true);
    // Lets a changed value be committed while the editor is open. The tests below check that
    // typing is held back all the same.
    delegate.setCommitOnValueChange(true);
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    const QModelIndex cell = t.model.index(0, 0);
    // The view is the parent, but the unique_ptr deletes the editor first, as it is declared after
    // the table. The child then leaves its parent's list and is not deleted twice.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&t.view, QStyleOptionViewItem(), cell));
    auto* box = qobject_cast<QDoubleSpinBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    delegate.setEditorData(box, cell);
    EXPECT_DOUBLE_EQ(box->value(), 26.3);
    EXPECT_EQ(box->text(), "26,3");
    EXPECT_EQ(commits.count(), 0) << "opening is no edit";
    box->selectAll();
    QTest::keyClicks(box, "30,5");
    // The box follows the typing at once; it is the commit that waits.
    EXPECT_DOUBLE_EQ(box->value(), 30.5);
    EXPECT_EQ(commits.count(), 0) << "a typed text is taken when the editor closes";
    // Stands in for the view closing the editor, which is when the typed 30,5 is written to the
    // cell.
    delegate.setModelData(box, &t.model, cell);
    EXPECT_DOUBLE_EQ(t.model.data(cell, Qt::EditRole).toDouble(), 30.5);
    // A step reaches the model at once.
    QTest::keyClick(box, Qt::Key_Up);
    // The first commit since the spy was made, so the step alone caused it.
    EXPECT_EQ(commits.count(), 1);
}

// A typed text on its way to a refused one ("4" of "4x") reaches nothing;
// the refused text leaves the cell's value and tells why.
TEST(DoubleSpinBoxItemDelegate, ARefusedTextLeavesTheCellsValue)
{
    LocaleTable t;
    DoubleSpinBoxItemDelegate delegate(
        &t.view, [](QDoubleSpinBox* box) { box->setRange(0, 200), box->setDecimals(1); }, true);
    delegate.setCommitOnValueChange(true);
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    const QModelIndex cell = t.model.index(0, 0);
    for (const char* typed : {"4x", "40x", "1.000,5", "7,55"}) {
        std::unique_ptr<QWidget> editor(delegate.createEditor(&t.view, QStyleOptionViewItem(), cell));
        // Cast to the class that has refusal(), which QDoubleSpinBox lacks.
        auto* box = dynamic_cast<NumberSpinBox*>(editor.get());
        ASSERT_NE(box, nullptr);
        // Loads 26,3 again for each text. The rows cover a stray letter, a grouped form and
        // "7,55", which has one decimal too many.
        delegate.setEditorData(box, cell);
        box->selectAll();
        QTest::keyClicks(box, typed);
        EXPECT_EQ(box->text(), typed);
        EXPECT_FALSE(box->refusal().isEmpty()) << typed;
        delegate.setModelData(box, &t.model, cell);
        // Compared as a string, so writing the unchanged number 26.3 back would fail as well: the
        // cell must not be touched.
        EXPECT_EQ(t.model.data(cell, Qt::EditRole).toString(), "26,3") << typed;
        // The spy is shared by all rounds, so the count also covers the texts tried before.
        EXPECT_EQ(commits.count(), 0) << typed;
    }
}

TEST(DoubleSpinBoxItemDelegate, NeverWritesZeroForAValueItCouldNotRead)
{
    LocaleTable t;
    t.model.setData(t.model.index(0, 0), QStringLiteral("n/a"), Qt::EditRole);
    // An empty configure function leaves the box with its own range and decimals.
    DoubleSpinBoxItemDelegate delegate(&t.view, DoubleSpinBoxItemDelegate::Configure(), true);
    delegate.setCommitOnValueChange(true);
    QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
    const QModelIndex cell = t.model.index(0, 0);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&t.view, QStyleOptionViewItem(), cell));
    auto* box = qobject_cast<QDoubleSpinBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    delegate.setEditorData(box, cell);
    // Closing the editor with nothing entered. The box shows some number although "n/a" could not
    // be read, and writing that number would destroy the cell's text.
    delegate.setModelData(box, &t.model, cell);
    EXPECT_EQ(t.model.data(cell, Qt::EditRole).toString(), "n/a");
    EXPECT_EQ(commits.count(), 0);
    // A value the user gives is taken.
    box->setValue(12);
    // Setting the value from code counts as an edit here, in contrast to the loading by
    // setEditorData, which sent no commit.
    EXPECT_EQ(commits.count(), 1);
    delegate.setModelData(box, &t.model, cell);
    // The same call that wrote nothing before now replaces "n/a" with 12, since the box holds a
    // value that was given to it.
    EXPECT_DOUBLE_EQ(t.model.data(cell, Qt::EditRole).toDouble(), 12.0);
}

} // namespace
