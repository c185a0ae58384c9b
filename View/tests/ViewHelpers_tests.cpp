/*
 * Checks the free helper functions of the view layer one group at a time: fonts and colours,
 * string conversions, images, windows, dropped files, labels and the colour objects behind model
 * indexes. Helpers that share a signature are run from tables of function pointers, so one loop
 * applies the same checks to each. Inputs are chosen to differ from what a wrong result would
 * give, and null or empty input is tried where a helper accepts it. The dropped-file test builds a
 * real folder tree in a temporary directory.
 */
#include "View/ViewHelpers.h"

#include "View/ViewMetrics.h"

#include "ColorObjectTestModels.h"

#include "Widgets/Labels.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Converting to ARGB32 makes each pixel one 32-bit number with alpha in the top byte. The whole
// number has to be 0, so a pixel of 0x00FFFFFF fails although its alpha is zero. A pixmap without
// pixels gives true, so the size needs its own check.
bool allTransparent(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != 0u)
                return false;
    return true;
}

// Creates a one-byte file. The folder must exist already, since opening a file does not create it.
// A failed assertion leaves only this function, and the calling test goes on.
void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

} // namespace

// Fonts and colours

TEST(ViewHelpers, fontSizeHelpersSetThePointSizeAndKeepTheRestOfTheFont)
{
    struct Case
    {
        void (*apply)(QWidget*);
        int expected;
    };
    const Case cases[] = {
        {applySmallFontSize, ViewMetrics::smallFontPointSize()},
        {applyDefaultFontSize, ViewMetrics::defaultPointSize()},
        {applyDefaultFontSizeTwin, ViewMetrics::defaultPointSize()},
        {applyLargeFontSize, ViewMetrics::largeFontPointSize()},
    };
    for (const Case& c : cases) {
        QLabel label("TEXT");
        QFont font = label.font();
        // Bold and italic are set so that a helper which replaced the whole font, instead of
        // changing only its size, would be noticed.
        font.setBold(true);
        font.setItalic(true);
        font.setPointSize(30);
        label.setFont(font);
        c.apply(&label);
        EXPECT_EQ(label.font().pointSize(), c.expected);
        EXPECT_TRUE(label.font().bold());
        EXPECT_TRUE(label.font().italic());
    }
    applySmallFontSize(nullptr); // ignored
}

TEST(ViewHelpers, backgroundColourFillsTheBackgroundRole)
{
    QLabel label;
    setWidgetBackgroundColor(&label, QColor(10, 20, 30));
    EXPECT_TRUE(label.autoFillBackground());
    // A palette keeps a separate brush for each group. Setting only the active one would let the
    // colour change when the window loses focus or the label is disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(label.palette().brush(group, label.backgroundRole()).color(), QColor(10, 20, 30));
}

TEST(ViewHelpers, foregroundColourIsSetInEveryColourGroup)
{
    QLabel label;
    // Colouring the text must not switch background filling on or off, so the flag is recorded
    // first.
    const bool fillBefore = label.autoFillBackground();
    setWidgetForegroundColor(&label, QColor(128, 128, 128));
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QBrush brush = label.palette().brush(group, label.foregroundRole());
        EXPECT_EQ(brush.color(), QColor(128, 128, 128));
        // The style matters as well as the colour: a brush with no style paints nothing.
        EXPECT_EQ(brush.style(), Qt::SolidPattern);
    }
    EXPECT_EQ(label.autoFillBackground(), fillBefore);
}

// Strings

TEST(ViewHelpers, utf8ConversionsRoundTripAndStopAtAZero)
{
    // Holds a two-byte and a three-byte character, so its 9 bytes become 6 characters and a
    // byte-by-byte conversion would not match.
    const std::string green = "Gr\xC3\xBCn \xE2\x82\xAC";
    EXPECT_EQ(qStringFromStdString(green), QString::fromUtf8("Gr\xC3\xBCn \xE2\x82\xAC"));
    EXPECT_EQ(qStringToStdString(qStringFromStdString(green)), green);

    // The explicit length keeps the zero and the two letters behind it. Without it the constructor
    // itself would stop at the zero and the conversion would not be tested.
    const std::string withZero("ab\0cd", 5);
    EXPECT_EQ(qStringFromStdString(withZero), QString("ab"));

    QString qWithZero("ab");
    qWithZero.append(QChar(0));
    qWithZero.append("cd");
    // Shows that the zero really is inside the string, so that the shorter result comes from the
    // conversion.
    ASSERT_EQ(qWithZero.size(), 5);
    EXPECT_EQ(qStringToStdString(qWithZero), std::string("ab"));

    EXPECT_EQ(qStringToStdString(QString()), std::string());
    EXPECT_TRUE(qStringFromStdString(std::string()).isEmpty());
}

TEST(ViewHelpers, wideStringsBecomeTheSameCharacters)
{
    const std::wstring wide = L"A\u00E4\u20AC";
    const QString converted = qStringFromWString(wide);
    EXPECT_EQ(converted.size(), 3);
    EXPECT_EQ(converted, QString::fromUtf8("A\xC3\xA4\xE2\x82\xAC"));
    // A character beyond the basic plane needs two UTF-16 units.
    const QString smile = qStringFromWString(std::wstring(1, wchar_t(0x1F600)));
    EXPECT_EQ(smile.size(), 2);
    // A size of 2 would also fit two unrelated characters; joining the surrogate pair shows that
    // it is the right one.
    EXPECT_EQ(smile.toUcs4().value(0), 0x1F600u);
}

TEST(ViewHelpers, joinWithNewlineLeavesOutTheLineFeedAfterAnEmptyFirstPart)
{
    struct Case
    {
        QString first, second, expected;
    };
    // Only the first part decides about the line feed. Empty or null, it leaves the second part
    // alone; "FIRST" with an empty second part still gives "FIRST\n".
    const Case cases[] = {
        {"", "SECOND", "SECOND"},
        {QString(), "SECOND", "SECOND"},
        {"FIRST", "SECOND", "FIRST\nSECOND"},
        {"FIRST", "", "FIRST\n"},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joinWithNewline(c.first, c.second), c.expected) << c.first.toStdString();
}

// Images

TEST(ViewHelpers, pixmapBecomesAnHtmlImageWithAPngDataUrl)
{
    QPixmap pixmap(5, 3);
    pixmap.fill(QColor(200, 10, 20));
    const QString html = pixmapToHtmlImage(pixmap);
    const QString prefix = "<img src=\"data:image/png;base64,";
    const QString suffix = "\"/>";
    ASSERT_TRUE(html.startsWith(prefix)) << html.left(60).toStdString();
    ASSERT_TRUE(html.endsWith(suffix));
    // Cuts out the text between prefix and suffix, which must be pure base64 for the decoding
    // below to work.
    const QString base64 = html.mid(prefix.size(), html.size() - prefix.size() - suffix.size());
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(QByteArray::fromBase64(base64.toLatin1()), "PNG"));
    EXPECT_EQ(decoded.size(), QSize(5, 3));
    // PNG is lossless, so the colour has to come back exactly and not just nearly.
    EXPECT_EQ(QColor(decoded.pixel(2, 1)), QColor(200, 10, 20));
}

TEST(ViewHelpers, placeholderPixmapsAreTransparentAndShared)
{
    struct Case
    {
        QPixmap (*make)();
        QSize size;
    };
    const Case cases[] = {
        {emptyNarrowIconPixmap, QSize(14, 16)},
        {emptyIconPixmap, QSize(16, 16)},
        {emptyWideIconPixmap, QSize(18, 16)},
    };
    for (const Case& c : cases) {
        const QPixmap first = c.make();
        const QPixmap second = c.make();
        EXPECT_EQ(first.size(), c.size);
        EXPECT_TRUE(allTransparent(first));
        // Copies of one pixmap share a cache key, while two pixmaps created separately have
        // different keys even when their pixels are equal.
        EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "the same image on every call";
    }
    EXPECT_NE(emptyIconPixmap().cacheKey(), emptyWideIconPixmap().cacheKey());
}

// Windows

TEST(ViewHelpers, bringWindowToFrontShowsAHiddenWindow)
{
    QWidget window;
    window.resize(200, 100);
    bringWindowToFront(&window, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    bringWindowToFront(nullptr, true); // ignored
}

TEST(ViewHelpers, bringWindowToFrontRestoresAMinimisedWindow)
{
    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    // Without this the checks below could pass on a window that had never been minimised.
    ASSERT_TRUE(window.isMinimized());
    bringWindowToFront(&window, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

TEST(ViewHelpers, forcedBringToFrontLeavesTheWindowFlagsAsTheyWere)
{
    // Both starting states are needed: code that set the hint for a moment and then simply cleared
    // it would pass with false and fail with true.
    for (bool staysOnTop : {false, true}) {
        QWidget window;
        if (staysOnTop)
            window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window.resize(200, 100);
        window.show();
        // The native window exists only once the widget has been shown, and its flags are read
        // next.
        ASSERT_NE(window.windowHandle(), nullptr);
        const Qt::WindowFlags before = window.windowHandle()->flags();
        bringWindowToFront(&window, true);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowHandle()->flags(), before);
        EXPECT_EQ(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), staysOnTop);
    }
}

// Dropped files

TEST(ViewHelpers, droppedFolderContributesOnlyItsDirectRegularFilesInDropOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkpath("Inks/Sub"));
    ASSERT_TRUE(root.mkpath("Empty"));
    touch(root.filePath("b.cxf"));
    touch(root.filePath("Inks/one.txt"));
    touch(root.filePath("Inks/two.txt"));
    touch(root.filePath("Inks/Sub/deep.txt"));
    touch(root.filePath(QString::fromUtf8("gr\xC3\xBCn.txt")));

    QMimeData data;
    // Five URLs give four paths: one file, two from Inks, none from the remote address, none from
    // the empty folder, and one file. The file in Inks/Sub is left out because folders are not
    // searched deeper.
    data.setUrls({QUrl::fromLocalFile(root.filePath("b.cxf")), QUrl::fromLocalFile(root.filePath("Inks")),
                  QUrl("https://example.invalid/remote.txt"), QUrl::fromLocalFile(root.filePath("Empty")),
                  QUrl::fromLocalFile(root.filePath(QString::fromUtf8("gr\xC3\xBCn.txt")))});
    const std::vector<std::string> paths = localFilePathsOfMimeData(&data);

    const auto p = [&root](const char* name) {
        return qStringToStdString(QDir::toNativeSeparators(root.filePath(QString::fromUtf8(name))));
    };
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], p("b.cxf"));
    std::vector<std::string> folderFiles{paths[1], paths[2]};
    // The order within a folder is left open, so its two files are sorted before comparing. Their
    // place between the first and the last dropped file is fixed.
    std::sort(folderFiles.begin(), folderFiles.end());
    EXPECT_EQ(folderFiles, (std::vector<std::string>{p("Inks/one.txt"), p("Inks/two.txt")}));
    EXPECT_EQ(paths[3], p("gr\xC3\xBCn.txt"));
}

TEST(ViewHelpers, mimeDataWithoutUrlsGivesNoPaths)
{
    QMimeData text;
    // Text that looks like a path does not count; only URLs do.
    text.setText("/tmp");
    EXPECT_TRUE(localFilePathsOfMimeData(&text).empty());
    EXPECT_TRUE(localFilePathsOfMimeData(nullptr).empty());
}

// Labels

TEST(ViewHelpers, elidingLabelsElideAtTheRightWithTheirFonts)
{
    QWidget parent;
    struct Case
    {
        ElidingLabel* (*make)(QWidget*, const QString&);
        bool defaultSize, bold;
    };
    const Case cases[] = {
        {newElidingLabel, false, false},
        {newElidingLabelDefaultSize, true, false},
        {newBoldElidingLabel, false, true},
        {newBoldElidingLabelDefaultSize, true, true},
    };
    QFont small = parent.font();
    // Four points above the default size, so that a label inheriting its parent's font can be told
    // from one set to the default size.
    small.setPointSize(ViewMetrics::defaultPointSize() + 4);
    parent.setFont(small);
    for (const Case& c : cases) {
        ElidingLabel* label = c.make(&parent, "A LONG CAPTION");
        EXPECT_EQ(label->parentWidget(), &parent);
        EXPECT_EQ(label->text(), QString("A LONG CAPTION"));
        EXPECT_EQ(label->elideMode(), Qt::ElideRight);
        EXPECT_EQ(label->font().bold(), c.bold);
        if (c.defaultSize)
            EXPECT_EQ(label->font().pointSize(), ViewMetrics::defaultPointSize());
        else
            EXPECT_EQ(label->font().pointSize(), parent.font().pointSize());
    }
}

// Colour objects of indexes

TEST(ViewHelpers, colourObjectsOfIndexesKeepOrderAndOnlySelectableObjects)
{
    using namespace RowTest;
    const auto a = object("A"), b = object("B"), c = object("C");
    b->selectable = false;
    QStandardItemModel model;
    fillRows(model, {a, b, c});
    model.appendRow(new QStandardItem("no item"));

    // The lookup of a single index ignores selectability: B comes back although it is marked as
    // not selectable.
    EXPECT_EQ(colorObjectFromIndex(model.index(1, 0)), b);
    // Row 3 is a valid index whose item carries no colour object, unlike the invalid index below;
    // both give null.
    EXPECT_FALSE(colorObjectFromIndex(model.index(3, 0)));
    EXPECT_FALSE(colorObjectFromIndex(QModelIndex()));

    // Given as C, the plain item, B, A. The plain item has no object and B is not selectable,
    // which leaves C and A in the order of the list, not of the rows.
    const QList<QModelIndex> indexes{model.index(2, 0), model.index(3, 0), model.index(1, 0), model.index(0, 0)};
    const std::vector<ColorObjectModelPtr> expected{c, a};
    EXPECT_EQ(selectableColorObjectsOfIndexes(indexes), expected);
}
