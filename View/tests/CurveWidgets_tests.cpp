/*
 * Checks the table and the drawing of a tone curve, and the dropping of curves onto the drawing.
 * Two curves with known values serve throughout: the identity, and one that is 0 everywhere
 * because its file cannot be opened. The drawing is judged by single pixels of a grab, and drops
 * by events sent straight to the widget, whose signal is recorded. The last test opens a real
 * curve library in a temporary folder and must close it after the models that use it are gone.
 */
#include "View/CurveWidgets.h"

#include "ColorObjectTestModels.h"
#include "AppServices/ProcessHandles.h"
#include "Imported/ToneCurveShared/ToneCurve.h"
#include "Models/CurveModel.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The linear curve ("" names no file) is the identity; a curve whose file
// cannot be opened gives 0 everywhere.
CurveModelPtr linear() { return CurveModelPtr(new CurveModel("")); }
// The name must not match a file, because the tests rely on the values being 0.
CurveModelPtr unopenable() { return CurveModelPtr(new CurveModel("no such curve file")); }

// Reads the text through the Qt model. The base class has to be named, since the widget's own
// model() hides QTableView's and returns another type.
QString cell(const CurvePointsWidget& table, int row, int column)
{
    return table.QTableView::model()->index(row, column).data().toString();
}

QImage drawn(CurveDisplayWidget& display) { return display.grab().toImage(); }

bool isBlack(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); }

// Whether a black pixel lies within one pixel of (x, y).
bool blackNear(const QImage& image, int x, int y)
{
    // The tolerance covers rounding and the smoothing of slanted lines, which may shift the
    // darkest pixel by one.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (isBlack(image, x + dx, y + dy))
                return true;
    return false;
}

// Offers the keys of the objects to the display; whether it accepted the
// drag and the drop, and what it announced.
struct DropResult
{
    bool enterAccepted;
    bool dropAccepted;
    std::vector<CurveModelPtr> announced;
};

// Plays a whole drag: the enter first, then the drop, as Qt does it. The drop is sent whatever the
// enter answered, so a refusal is recorded for both.
DropResult offer(CurveDisplayWidget& display, const std::vector<ColorObjectModelPtr>& objects)
{
    ColorObjectKeyArray keys;
    for (const auto& object : objects)
        keys.push_back(makeColorObjectKey(object));
    // The events keep a pointer to the data and do not own it, so it must live until both have
    // been sent.
    ColorObjectKeyArrayMimeData data(keys);
    DropResult result{};
    // The slot writes into a local of this function. The scoped connection ends on return, so a
    // later drop on the same display cannot reach a result that is gone.
    boost::signals2::scoped_connection c =
        display.curveDropped.connect([&](const CurveModelPtr& curve) { result.announced.push_back(curve); });
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The flag is cleared first, so an accepted event can only have been accepted by its receiver.
    enter.ignore();
    QCoreApplication::sendEvent(&display, &enter);
    result.enterAccepted = enter.isAccepted();
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.ignore();
    QCoreApplication::sendEvent(&display, &drop);
    result.dropAccepted = drop.isAccepted();
    return result;
}

} // namespace

// Rows run from 0 to 200 in steps of half a percent, both ends included, which makes 201. Row 1
// stands for 0.5 and row 100 for 50.0.
TEST(CurvePointsWidget, ListsTwoHundredAndOneRowsInPercentWithOneDecimal)
{
    CurvePointsWidget table;
    EXPECT_EQ(table.QTableView::model()->rowCount(), 0);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(table.frameShape(), QFrame::Box);
    const auto columns = table.model()->columns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->title(), translateToQString("%1 INPUT").arg("%"));
    EXPECT_EQ(columns[1]->title(), translateToQString("%1 OUTPUT").arg("%"));
    EXPECT_EQ(columns[0]->width(), 100);

    // The input column is the same for both curves; the output shows whether the values come from
    // the curve itself.
    struct Case
    {
        const char* what;
        CurveModelPtr curve;
        // row, input, output
        std::vector<std::tuple<int, const char*, const char*>> rows;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"identity",   linear(),     {{0, "0.0", "0.0"}, {1, "0.5", "0.5"}, {100, "50.0", "50.0"}, {200, "100.0", "100.0"}}},
        {"unopenable", unopenable(), {{0, "0.0", "0.0"}, {1, "0.5", "0.0"}, {100, "50.0", "0.0"},  {200, "100.0", "0.0"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The same table takes one curve after the other, so the second round also shows that the
        // old rows are replaced and not added to.
        table.setCurve(c.curve);
        EXPECT_EQ(table.curve(), c.curve) << c.what;
        EXPECT_EQ(table.QTableView::model()->rowCount(), 201) << c.what;
        for (const auto& [row, input, output] : c.rows) {
            EXPECT_EQ(cell(table, row, 0), input) << c.what << " row " << row;
            EXPECT_EQ(cell(table, row, 1), output) << c.what << " row " << row;
        }
    }
    // An empty pointer takes the curve away and leaves no rows.
    table.setCurve(CurveModelPtr());
    EXPECT_EQ(table.QTableView::model()->rowCount(), 0);
}

// The last pixel index is w = 299, so the grid stands at 299/4 = 74, 299/2 = 149 and 74 + 149 =
// 223. The diagonal runs upwards: at x = 100 it is at y = 299 - 100 = 199, and at x = 200 at y =
// 99.
TEST(CurveDisplayWidget, DrawsTheGridTheIdentityAndTheCurve)
{
    CurveDisplayWidget display;
    EXPECT_EQ(display.size(), QSize(300, 300));
    EXPECT_EQ(display.sizeHint(), QSize(300, 300));
    const QColor light(220, 220, 220), centre(175, 175, 175);

    QImage empty = drawn(display);
    EXPECT_EQ(empty.pixelColor(74, 30), light);    // w/4 with w = 299
    EXPECT_EQ(empty.pixelColor(223, 30), light);   // w/4 + w/2
    EXPECT_EQ(empty.pixelColor(149, 30), centre);  // w/2
    EXPECT_EQ(empty.pixelColor(100, 199), centre); // the identity diagonal
    // At x = 120 the diagonal is at y = 179, and neither 120 nor 100 is a grid position, so this
    // pixel shows the bare background.
    EXPECT_EQ(empty.pixelColor(120, 100), QColor(Qt::white));
    EXPECT_TRUE(isBlack(empty, 0, 150)); // the frame
    // The right edge of the frame may fall on either of the last two columns.
    EXPECT_TRUE(isBlack(empty, 299, 150) || isBlack(empty, 298, 150));

    display.setCurve(linear());
    QImage identity = drawn(display);
    // The identity covers the grey diagonal with black, at the same points that were grey without
    // a curve.
    EXPECT_TRUE(blackNear(identity, 100, 199));
    EXPECT_TRUE(blackNear(identity, 200, 99));

    display.setCurve(unopenable());
    QImage flat = drawn(display);
    // A curve of zeros lies along the bottom, so the diagonal shows its grey again. This also
    // proves that the previous curve was not left in the picture.
    EXPECT_FALSE(blackNear(flat, 100, 199));
    EXPECT_EQ(flat.pixelColor(100, 199), centre);
}

TEST(CurveDisplayWidget, TakesDropsOnlyWithACurveAndNotReadOnly)
{
    // clang-format off
    const struct { const char* what; bool curveFirst; bool withCurve; bool readOnly; bool accepts; } cases[] = {
        {"nothing shown",            true,  false, false, false},
        {"a curve",                  true,  true,  false, true},
        {"a curve, then read-only",  true,  true,  true,  false},
        // A read-only owner stays read-only when it shows a curve later.
        {"read-only, then a curve",  false, true,  true,  false},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The order of the two setters differs between the cases, because each has to take the
        // other's state into account when it decides about drops.
        CurveDisplayWidget display;
        const CurveModelPtr curve = c.withCurve ? linear() : CurveModelPtr();
        if (c.curveFirst) {
            display.setCurve(curve);
            display.setReadOnly(c.readOnly);
        } else {
            display.setReadOnly(c.readOnly);
            display.setCurve(curve);
        }
        EXPECT_EQ(display.acceptDrops(), c.accepts) << c.what;
    }
}

// A drop is announced and not applied. The display accepts it when it carries exactly one object
// and that object is a curve.
TEST(CurveDisplayWidget, AnnouncesOneDroppedCurveAndRefusesEverythingElse)
{
    CurveDisplayWidget display;
    display.setCurve(linear());
    const CurveModelPtr dropped = unopenable();
    const ColorObjectModelPtr notACurve = RowTest::object("Proof");

    const DropResult one = offer(display, {dropped});
    EXPECT_TRUE(one.enterAccepted);
    EXPECT_TRUE(one.dropAccepted);
    ASSERT_EQ(one.announced.size(), 1u);
    EXPECT_EQ(one.announced.front(), dropped);
    // The owner decides what is shown.
    EXPECT_NE(display.curve(), dropped);

    // clang-format off
    const struct { const char* what; std::vector<ColorObjectModelPtr> objects; } refused[] = {
        {"two curves",     {dropped, linear()}},
        {"no curve",       {notACurve}},
        {"nothing",        {}},
    };
    // clang-format on
    for (const auto& c : refused) {
        const DropResult r = offer(display, c.objects);
        EXPECT_FALSE(r.enterAccepted) << c.what;
        EXPECT_FALSE(r.dropAccepted) << c.what;
        EXPECT_TRUE(r.announced.empty()) << c.what;
    }
}

// A curve made in memory from measurements (never saved) keeps its values
// after the display shows another one: it has no file to be opened from
// again. A curve of the store is closed as the display lets it go.
TEST(CurveDisplayWidget, ACurveMadeInMemoryKeepsItsValuesWhenTheDisplayMovesOn)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // The accessor gives a reference to the process's handle, so the assignment sets the library
    // for the code under test too.
    curveLibraryHandle() = CCurveInitByRootDir(root.path().toUtf8().constData());
    ASSERT_NE(curveLibraryHandle(), nullptr);
    CCurveResource* handle = CCurveDGCNew(curveLibraryHandle(), "tmp_measured");
    ASSERT_NE(handle, nullptr);
    // The middle point is moved from 50 to 62, which makes the curve differ from the identity.
    const double inputs[] = {0.0, 50.0, 100.0}, outputs[] = {0.0, 62.0, 100.0};
    ASSERT_EQ(CCurveDGCAddMeasuredValues(curveLibraryHandle(), handle, 3, inputs, outputs, 0), 0);
    {
        // The block ends the model and the display before the library is closed below.
        const CurveModelPtr measured = makeCurveModel(handle, CurveModel::Ordinary);
        const double before = measured->valueAt(0.5);
        // A curve that cannot be opened gives 0. If the value were 0 to begin with, the comparison
        // after the change would prove nothing.
        EXPECT_NE(before, 0.0);
        CurveDisplayWidget display;
        display.setCurve(measured);
        display.setCurve(linear());
        EXPECT_DOUBLE_EQ(measured->valueAt(0.5), before);
    }
    // The handle is already null while the library closes, so nothing can pick up the old one
    // afterwards.
    CCurveExit(std::exchange(curveLibraryHandle(), nullptr));
}
