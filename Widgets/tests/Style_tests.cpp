#include "Widgets/Style.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <gtest/gtest.h>

namespace {

// Sets the default locale for one test and restores the previous one.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale& locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

class ApplicationFontScope
{
public:
    explicit ApplicationFontScope(int pointSize) : previous_(QApplication::font())
    {
        QFont font = previous_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ApplicationFontScope() { QApplication::setFont(previous_); }

private:
    QFont previous_;
};

class TranslatorScope
{
public:
    explicit TranslatorScope(const TranslatorFunction& f) { setTranslator(f); }
    ~TranslatorScope() { setTranslator(TranslatorFunction()); }
};

TEST(StyleValues, ColoursAreFreshAndOpaque)
{
    struct Case
    {
        const char* name;
        QColor (*colour)();
        int r, g, b;
    };
    const Case cases[] = {
        {"line", lineColor, 157, 157, 157},
        {"grid line", gridLineColor, 175, 175, 175},
        {"border", borderColor, 220, 220, 220},
        {"view background", viewBackgroundColor, 248, 248, 250},
        {"highlight", highlightColor, 63, 117, 213},
        {"dark text", darkTextColor, 66, 83, 95},
        {"selection dark", selectionDarkColor, 31, 65, 144},
        {"selection light", selectionLightColor, 100, 144, 223},
        {"source list background", sourceListBackgroundColor, 231, 234, 240},
    };
    for (const Case& c : cases) {
        QColor colour = c.colour();
        EXPECT_EQ(colour, QColor(c.r, c.g, c.b, 255)) << c.name;
        colour.setRed(0);
        EXPECT_EQ(c.colour().red(), c.r) << c.name << " must not be shared";
    }
    EXPECT_EQ(rowHeight(), 22);
    EXPECT_EQ(defaultColumnWidth(), 200);
    EXPECT_EQ(pageHeaderSpacing(), 40);
}

TEST(StyleFonts, SizesFollowTheApplicationFontOnEveryCall)
{
    {
        ApplicationFontScope font(10);
        EXPECT_EQ(defaultFontPointSize(), 10);
        EXPECT_EQ(smallFontPointSize(), 9);
        EXPECT_EQ(largeFontPointSize(), 11);
    }
    ApplicationFontScope font(14);
    EXPECT_EQ(defaultFontPointSize(), 14);
    EXPECT_EQ(smallFontPointSize(), 13);
}

TEST(StyleFonts, SizeHelpersKeepFamilyWeightAndStyle)
{
    ApplicationFontScope appFont(10);
    QLabel label;
    QFont font(QStringLiteral("DejaVu Serif"), 20, QFont::Bold, true);
    label.setFont(font);

    setSmallFont(&label);
    EXPECT_EQ(label.font().pointSize(), 9);
    EXPECT_EQ(label.font().family(), font.family());
    EXPECT_TRUE(label.font().bold());
    EXPECT_TRUE(label.font().italic());

    setLargeFont(&label);
    EXPECT_EQ(label.font().pointSize(), 11);
    resetFontSize(&label);
    EXPECT_EQ(label.font().pointSize(), 10);
    EXPECT_TRUE(label.font().bold());

    resetFontSize(nullptr);
    setSmallFont(nullptr);
}

TEST(TextLookup, WithoutHookTheKeyComesBack)
{
    setTranslator(TranslatorFunction());
    EXPECT_EQ(translate("SHOW STEPS"), QStringLiteral("SHOW STEPS"));
    EXPECT_EQ(translate(""), QString());
    // Keys are read as Latin-1.
    EXPECT_EQ(translate("CAF\xC9"), QString::fromUtf8("CAF\xC3\x89"));
}

TEST(TextLookup, InstalledHookAnswersUntilRemoved)
{
    {
        TranslatorScope scope([](const std::string& key) {
            return key == "HIDE STEPS" ? QStringLiteral("Hide steps") : QString::fromStdString("?" + key);
        });
        EXPECT_EQ(translate("HIDE STEPS"), QStringLiteral("Hide steps"));
        EXPECT_EQ(translate("OTHER"), QStringLiteral("?OTHER"));

        // Installing replaces the previous hook.
        setTranslator([](const std::string&) { return QStringLiteral("second"); });
        EXPECT_EQ(translate("HIDE STEPS"), QStringLiteral("second"));
    }
    EXPECT_EQ(translate("HIDE STEPS"), QStringLiteral("HIDE STEPS"));
}

TEST(Formatting, FormatDoubleRoundsTruncatesAndDropsNegativeZero)
{
    LocaleScope locale(QLocale::c());
    struct Case
    {
        double value;
        int decimals;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        // clang-format off
        {-0.004, 2, 0, "0.00"},  {1.239, 2, 1, "1.23"},   {-1.231, 2, 1, "-1.24"}, {1.235, 2, 0, "1.24"},
        {-0.05, 2, 0, "-0.05"},  {-0.0, 0, 0, "0"},       {-0.4, 0, 0, "0"},       {-0.001, 3, 1, "-0.001"},
        {-0.0001, 3, 0, "0.000"}, {-0.0001, 3, 1, "-0.001"}, {12.5, 0, 1, "12"},   {-12.5, 0, 1, "-13"},
        {-10.0, 1, 0, "-10.0"},  {2.0, 2, 7, "2.00"},
        // Values that already have no more decimals than asked keep them.
        {0.29, 2, 1, "0.29"},    {1.15, 2, 1, "1.15"},    {-0.29, 2, 1, "-0.29"},  {4.35, 1, 1, "4.3"},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDouble(c.value, c.decimals, c.mode), QString::fromLatin1(c.expected))
            << c.value << " decimals " << c.decimals << " mode " << c.mode;
        EXPECT_EQ(formatDoubleStd(c.value, c.decimals, c.mode), c.expected);
    }
}

TEST(Formatting, FormatDoubleFollowsTheDefaultLocale)
{
    LocaleScope locale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatDouble(1.239, 2, 1), QStringLiteral("1,23"));
    EXPECT_EQ(formatDouble(-0.0002, 3, 0), QStringLiteral("0,000"));
    EXPECT_EQ(formatDouble(-0.25, 2, 0), QStringLiteral("-0,25"));
}

TEST(Formatting, FormatDateTimeChoosesDateOnlyAndLongOrShort)
{
    LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime when(QDate(2026, 12, 17), QTime(14, 35, 0));
    const QLocale us;

    const QString longDate = formatDateTime(when, false, 1);
    EXPECT_EQ(longDate, us.toString(when.date(), QLocale::LongFormat));
    EXPECT_TRUE(longDate.contains(QStringLiteral("December"))) << longDate.toStdString();
    EXPECT_FALSE(longDate.contains(QStringLiteral("35"))) << longDate.toStdString();

    for (int style : {0, 2, -1})
        EXPECT_EQ(formatDateTime(when, false, style), us.toString(when.date(), QLocale::ShortFormat)) << style;

    const QString shortWithTime = formatDateTime(when, true, 0);
    EXPECT_EQ(shortWithTime, us.toString(when, QLocale::ShortFormat));
    EXPECT_TRUE(shortWithTime.contains(QStringLiteral("35"))) << shortWithTime.toStdString();
    EXPECT_EQ(formatDateTime(when, true, 1), us.toString(when, QLocale::LongFormat));
}

TEST(WidgetHelpers, BackgroundColourFillsEveryColourGroup)
{
    QLabel label;
    setBackgroundColor(&label, borderColor());
    EXPECT_TRUE(label.autoFillBackground());
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush brush = label.palette().brush(group, label.backgroundRole());
        EXPECT_EQ(brush.color(), borderColor()) << group;
        EXPECT_EQ(brush.style(), Qt::SolidPattern) << group;
    }
    setBackgroundColor(nullptr, borderColor());
}

TEST(WidgetHelpers, ComboItemsAreEnabledAndDisabledOneByOne)
{
    QComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isComboItemEnabled(&box, i)) << i;

    setComboItemEnabled(&box, 1, false);
    EXPECT_TRUE(isComboItemEnabled(&box, 0));
    EXPECT_FALSE(isComboItemEnabled(&box, 1));
    EXPECT_TRUE(isComboItemEnabled(&box, 2));
    const QModelIndex item = box.model()->index(1, 0);
    EXPECT_FALSE(box.model()->flags(item) & Qt::ItemIsEnabled);
    EXPECT_FALSE(box.model()->flags(item) & Qt::ItemIsSelectable);

    setComboItemEnabled(&box, 1, true);
    EXPECT_TRUE(isComboItemEnabled(&box, 1));
    EXPECT_TRUE(box.model()->flags(item) & Qt::ItemIsEnabled);

    // Only one of the two flags is not enough.
    box.setItemData(2, static_cast<int>(Qt::ItemIsEnabled), Qt::UserRole - 1);
    EXPECT_FALSE(isComboItemEnabled(&box, 2));
}

TEST(WidgetHelpers, ComboIndexesOutOfRangeChangeNothing)
{
    QComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b")});
    for (int index : {-1, 2, 100}) {
        setComboItemEnabled(&box, index, false);
        EXPECT_FALSE(isComboItemEnabled(&box, index)) << index;
    }
    EXPECT_TRUE(isComboItemEnabled(&box, 0));
    EXPECT_TRUE(isComboItemEnabled(&box, 1));
    EXPECT_FALSE(box.itemData(1, Qt::UserRole - 1).isValid());
    setComboItemEnabled(nullptr, 0, false);
    EXPECT_FALSE(isComboItemEnabled(nullptr, 0));
}

TEST(WidgetHelpers, MapIndexToModelMapsSourceIndexesIntoAProxy)
{
    QStandardItemModel source;
    for (const char* text : {"b", "c", "a"})
        source.appendRow(new QStandardItem(QString::fromLatin1(text)));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&source);
    proxy.sort(0);

    const QModelIndex sourceA = source.index(2, 0);
    const QModelIndex mapped = mapIndexToModel(&proxy, sourceA);
    EXPECT_EQ(mapped.model(), &proxy);
    EXPECT_EQ(mapped.row(), 0);
    EXPECT_EQ(mapped.data().toString(), QStringLiteral("a"));

    const QModelIndex proxyIndex = proxy.index(1, 0);
    EXPECT_EQ(mapIndexToModel(&proxy, proxyIndex), proxyIndex);

    // A plain model leaves every index alone, also one of another model.
    QStringListModel plain({QStringLiteral("x")});
    EXPECT_EQ(mapIndexToModel(&plain, sourceA), sourceA);
    EXPECT_EQ(mapIndexToModel(&plain, plain.index(0, 0)), plain.index(0, 0));
    EXPECT_EQ(mapIndexToModel(nullptr, sourceA), sourceA);
}

} // namespace
