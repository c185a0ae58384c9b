// The curve graph and the curve points table.
#include "View/CurveWidgets.h"

#include "Models/ColorObjectModel.h"
#include "Models/CurveModel.h"
#include "View/ColorObjectKeys.h"
#include "View/TranslatedTexts.h"
#include "Widgets/ItemLists.h"
#include "Widgets/ListQtModel.h"
#include "Widgets/Style.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>
#include <vector>

namespace {

// Draws one curve as a graph and lists its values as a table, both reading it through valueAt. A
// drop on the graph is checked by droppedCurve and handed on through curveDropped, so the picture
// changes when the owner answers with setCurve. The graph reads the curve again at each repaint.
// The table samples it once in setCurve and shows those stored pairs through two column delegates,
// so a curve whose values change later must be set again to be seen there.
constexpr int kDisplaySize = 300;

// The placeholder is filled after the look-up, so an untranslated "%1 INPUT" reads "% INPUT".
QString axisText(const char* key) { return translateToQString(key).arg(QStringLiteral("%")); }

// The one curve a drag carries, else null.
boost::shared_ptr<CurveModel> droppedCurve(const QMimeData* data)
{
    // The tests run in this order because front() needs a non-empty list and the key may be null.
    // A drag of two curves counts as no curve.
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data);
    if (!keys || keys->keys().size() != 1 || !keys->keys().front())
        return {};
    const boost::shared_ptr<ColorObjectModel> object = keys->keys().front()->colorObject();
    if (!object || !object->isCurve())
        return {};
    return boost::dynamic_pointer_cast<CurveModel>(object);
}

// One table row, fixed when it is built. Both numbers are fractions; the delegate turns them into
// percent.
class CurvePointItem : public ItemModel
{
public:
    CurvePointItem(double input, double output) : input(input), output(output) {}
    const double input;
    const double output;
};

} // namespace

CurveDisplayWidget::CurveDisplayWidget(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kDisplaySize, kDisplaySize);
    setAcceptDrops(false);
}

CurveDisplayWidget::~CurveDisplayWidget() = default;

QSize CurveDisplayWidget::sizeHint() const { return QSize(kDisplaySize, kDisplaySize); }

// Setting the curve already shown skips the close and just repaints. Null leaves the bare grid and
// turns drops off.
void CurveDisplayWidget::setCurve(const boost::shared_ptr<CurveModel>& curve)
{
    // A curve of the store lets go of its file as the display lets it go; a
    // curve its owner made in memory has no file to open again, so closing
    // it would throw its values away.
    if (m_curve && m_curve != curve && findCurve(m_curve->curveName()) == m_curve)
        m_curve->close();
    m_curve = curve;
    updateAcceptDrops();
    update();
}

void CurveDisplayWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateAcceptDrops();
}

// A read-only owner takes no curve, whichever of the two setters ran last.
void CurveDisplayWidget::updateAcceptDrops() { setAcceptDrops(m_curve && !m_readOnly); }

void CurveDisplayWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, Qt::white);
    // The index of the last pixel, not the pixel count: for a width of 300 it is 299, so the first
    // column asks for valueAt(0.0) and the last for valueAt(1.0).
    const int w = r.right() - r.left();
    const int h = r.bottom() - r.top();

    painter.setPen(QColor(220, 220, 220));
    painter.drawLine(w / 4, 0, w / 4, h);
    painter.drawLine(w / 4 + w / 2, 0, w / 4 + w / 2, h);
    painter.drawLine(0, h / 4, w, h / 4);
    painter.drawLine(0, h / 4 + h / 2, w, h / 4 + h / 2);
    painter.setPen(QColor(175, 175, 175));
    painter.drawLine(w / 2, 0, w / 2, h);
    painter.drawLine(0, h / 2, w, h / 2);
    // The diagonal on which output equals input. Painter rows grow downwards, so heights are
    // subtracted from h here and for the curve.
    painter.drawLine(0, h, w, 0);

    painter.setPen(Qt::black);
    if (m_curve && w > 0) {
        int px = 0;
        int py = 0;
        for (int x = 0; x <= w; ++x) {
            // A value of 0.5 with h = 299 gives 149.5, cut to 149, and is drawn on row 150.
            const int y = static_cast<int>(m_curve->valueAt(static_cast<double>(x) / w) * h);
            // A steep step is joined to the point before it: going from 100 to 103 would leave a
            // gap between single points, going from 100 to 101 does not.
            if (std::abs(y - py) > 1)
                painter.drawLine(px, h - py, x, h - y);
            else
                painter.drawPoint(x, h - y);
            px = x;
            py = y;
        }
    }
    painter.setFont(font());
    painter.drawText(4, 16, axisText("%1 OUTPUT"));
    const QString input = axisText("%1 INPUT");
    painter.drawText(w - QFontMetrics(font()).horizontalAdvance(input) - 4, h - 4, input);
    painter.drawRect(0, 0, w, h);
}

void CurveDisplayWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedCurve(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QWidget::dragEnterEvent(event);
}

void CurveDisplayWidget::dropEvent(QDropEvent* event)
{
    // The local pointer keeps the curve alive while the owner's handlers run. The widget's own
    // curve stays unless a handler calls setCurve.
    if (const boost::shared_ptr<CurveModel> curve = droppedCurve(event->mimeData())) {
        event->acceptProposedAction();
        curveDropped(curve);
        return;
    }
    QWidget::dropEvent(event);
}

// A kind other than 0 or 1 gets no title, and defaultData gives it empty cells.
CurvePointColumnDelegate::CurvePointColumnDelegate(int kind) : m_kind(kind)
{
    setWidth(100);
    if (kind == 0)
        setTitle(axisText("%1 INPUT"));
    else if (kind == 1)
        setTitle(axisText("%1 OUTPUT"));
}

QVariant CurvePointColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return QVariant();
    const auto* point = dynamic_cast<const CurvePointItem*>(itemModelFromIndex(index).get());
    if (!point || (m_kind != 0 && m_kind != 1))
        return QVariant();
    // The second row's input, 1/200 = 0.005, goes in as 0.5 percent.
    return formatDouble((m_kind == 0 ? point->input : point->output) * 100.0, 1, 0);
}

CurvePointsWidget::CurvePointsWidget(QWidget* parent) : ListView(parent), m_points(new ListQtModel(0))
{
    setFrameStyle(QFrame::Box);
    setSelectionMode(QAbstractItemView::NoSelection);
    setModel(m_points);
    m_points->setColumns({boost::shared_ptr<ColumnDelegate>(new CurvePointColumnDelegate(0)),
                          boost::shared_ptr<ColumnDelegate>(new CurvePointColumnDelegate(1))});
    fitWidthToColumns(2);
}

CurvePointsWidget::~CurvePointsWidget() = default;

void CurvePointsWidget::setCurve(const boost::shared_ptr<CurveModel>& curve)
{
    m_curve = curve;
    // Cleared before the null test, so that null empties the table and a new curve does not add
    // its rows below the old ones.
    m_points->clear();
    if (!curve)
        return;
    std::vector<ItemModelPtr> points;
    points.reserve(kRowCount);
    for (int i = 0; i < kRowCount; ++i) {
        // Dividing by 200, not 201, includes both ends: row 0 is 0.0, row 100 is 0.5 and row 200
        // is 1.0. The cast prevents an integer division.
        const double input = static_cast<double>(i) / (kRowCount - 1);
        points.push_back(ItemModelPtr(new CurvePointItem(input, curve->valueAt(input))));
    }
    m_points->append(points);
}
