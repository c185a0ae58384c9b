// The layout columns, the instrument grouper and the layouts tool bar.
#include "Layouts/LayoutListColumns.h"

#include "Controller/ActionIds.h"
#include "Controller/Actions.h"
#include "Controller/WindowController.h"
#include "Layouts/LayoutsExplorerController.h"
#include "Models/LayoutModel.h"
#include "View/ColorObjectItem.h"
#include "View/LengthUnit.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ItemPainting.h"

#include "Imported/HueChartShared/InkBookChart.h"
#include "Imported/HueMeasureShared/Layouts.h"
#include "Widgets/Style.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr int kRightCentred = Qt::AlignRight | Qt::AlignVCenter;

void setUp(ColumnDelegate& column, const char* titleKey, int width, bool rightAligned)
{
    column.setTitle(translateToQString(titleKey));
    column.setWidth(width);
    if (rightAligned)
        column.setAlignment(Qt::AlignRight);
}

LayoutModelPtr layoutAt(const QModelIndex& index)
{
    return boost::dynamic_pointer_cast<LayoutModel>(colorObjectFromIndex(index));
}

// The shared answer of the columns: the text of the row's layout for the
// display role, the alignment (when the column has one) for the alignment
// role, nothing else.
template <class Text>
QVariant layoutCellData(const QModelIndex& index, int role, bool aligned, Text text)
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole) {
        const LayoutModelPtr layout = layoutAt(index);
        return layout ? text(*layout) : QVariant();
    }
    if (role == Qt::TextAlignmentRole && aligned)
        return kRightCentred;
    return QVariant();
}

} // namespace

LayoutSpectroColumnDelegate::LayoutSpectroColumnDelegate()
{
    setUp(*this, "SPECTROPHOTOMETER", instrumentColumnWidth(130, false), false);
}

int instrumentColumnWidth(int least, bool groupTitles)
{
    QFont font = QApplication::font();
    font.setPointSize(defaultFontPointSize());
    font.setBold(groupTitles);
    const QFontMetrics metrics(font);
    // The cell's margins, and the group's triangle with its gaps.
    const int room = groupTitles ? 40 : 16;
    int width = least;
    for (const char* instrument : {HueMeasure::gGretagNameI1, HueMeasure::gGretagNameIO})
        width = std::max(width, metrics.horizontalAdvance(translateToQString(instrument)) + room);
    return width;
}

QVariant LayoutSpectroColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return layoutCellData(index, role, false, [](LayoutModel& layout) {
        return QVariant(QString::fromUtf8(layout.spectrophotometerText().c_str()));
    });
}

LayoutPagesColumnDelegate::LayoutPagesColumnDelegate() { setUp(*this, "PAGES", 80, true); }

QVariant LayoutPagesColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return layoutCellData(index, role, true, [](LayoutModel& layout) { return QVariant(layout.numPages()); });
}

LayoutPatchesColumnDelegate::LayoutPatchesColumnDelegate() { setUp(*this, "PATCHES", 80, true); }

QVariant LayoutPatchesColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return layoutCellData(index, role, true, [](LayoutModel& layout) { return QVariant(layout.numPatches()); });
}

LayoutDimensionsColumnDelegate::LayoutDimensionsColumnDelegate() { setUp(*this, "DIMENSIONS", 120, true); }

namespace {

// The page size of a chart's first print file, read once for each version
// of the file: the list asks on every paint.
std::optional<std::pair<double, double>> printedPageSize(const LayoutModel& layout)
{
    std::string folder;
    const std::vector<std::string> files = layout.pdfFileNames(&folder);
    if (files.empty())
        return std::nullopt;
    const QFileInfo file(
        QDir(QString::fromUtf8(folder.c_str())).absoluteFilePath(QString::fromUtf8(files.front().c_str())));
    struct Read
    {
        QDateTime modified;
        qint64 bytes = -1;
        std::optional<std::pair<double, double>> size;
    };
    static std::map<QString, Read> reads;
    const QString path = file.absoluteFilePath();
    Read& read = reads[path];
    if (read.modified != file.lastModified() || read.bytes != file.size()) {
        read.modified = file.lastModified();
        read.bytes = file.size();
        int pages = 0;
        double first = 0.0, second = 0.0;
        read.size = TCMS_ChartFileGetSize(path.toUtf8().constData(), &pages, &first, &second) == 0
                        ? std::optional<std::pair<double, double>>({first, second})
                        : std::nullopt;
    }
    return read.size;
}

} // namespace

// A chart with print files is as large as their page, which the press gets
// and the press calibration shows; another as large as the layout says.
QVariant LayoutDimensionsColumnDelegate::defaultData(const QModelIndex& index, int role) const
{
    return layoutCellData(index, role, true, [](LayoutModel& layout) {
        if (const auto printed = printedPageSize(layout))
            return QVariant(layoutDimensionsText(printed->first, printed->second));
        const std::pair<int, int> dimensions = layout.chartDimensions();
        return QVariant(layoutDimensionsText(dimensions.first, dimensions.second));
    });
}

QString layoutDimensionsText(double firstMm, double secondMm)
{
    const LengthFormatter formatter(LengthMillimeters, 0);
    return formatter.formatNumber(firstMm) + QStringLiteral(" x ") + formatter.formatWithUnit(secondMm);
}

GroupLayoutsBySpectro::GroupLayoutsBySpectro()
{
    m_icons[HueMeasure::gGretagNameI1] = groupIcon(QPixmap(QStringLiteral(":/BigSpectrophotometeri1ProIcon.png")));
    m_icons[HueMeasure::gGretagNameIO] = groupIcon(QPixmap(QStringLiteral(":/BigSpectrophotometeri1iOIcon.png")));
}

GroupLayoutsBySpectro::~GroupLayoutsBySpectro() = default;

GroupId GroupLayoutsBySpectro::groupIdOf(const ItemModel* item)
{
    const auto* row = dynamic_cast<const ColorObjectItem*>(item);
    const ColorObjectModelPtr object = row ? row->colorObject() : ColorObjectModelPtr();
    if (!object || !object->isLayout())
        return GroupId();
    const auto* layout = static_cast<const LayoutModel*>(object.get());
    GroupId group;
    group.key = layout->spectrophotometer();
    group.title = QString::fromUtf8(layout->spectrophotometerText().c_str());
    return group;
}

QPixmap GroupLayoutsBySpectro::pixmapForGroup(const std::string& key)
{
    const auto found = m_icons.find(key);
    return found != m_icons.end() ? found->second : ItemGrouper::pixmapForGroup(key);
}

LayoutsToolBar::LayoutsToolBar(QWidget* parent, LayoutsExplorerController* explorer) : ContextToolBar(parent)
{
    WindowController* window = explorer ? explorer->windowController() : nullptr;
    Actions* actions = window ? window->actions() : nullptr;
    if (!actions)
        return;
    for (const int id : {ActionId::NewOverprintChart, ActionId::MeasureOverprintChart, ActionId::SaveChartAsPdf})
        if (QAction* action = actions->toolBarAction(id))
            addAction(action);
}

LayoutsToolBar::~LayoutsToolBar() = default;
