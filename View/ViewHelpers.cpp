// Small shared view helpers: labels, fonts, colours, string conversions,
// placeholder pixmaps, HTML images, window raising, colour objects of
// indexes and dropped-file paths.
#include "View/ViewHelpers.h"

#include "View/ColorObjectItem.h"
#include "View/ViewMetrics.h"

#include "AppServices/PathHelpers.h"
#include "Models/ColorObjectModel.h"
#include "Widgets/Labels.h"
#include "Widgets/Style.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QMimeData>
#include <QPalette>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace {

// The placeholders are made on first use and dropped when the application
// object goes, since a pixmap must not outlive the GUI application.
enum PlaceholderKind {
    Narrow,
    Square,
    Wide,
    PlaceholderKinds
};
QPixmap* placeholders[PlaceholderKinds] = {nullptr, nullptr, nullptr};
bool placeholderCleanupRegistered = false;

void releasePlaceholders()
{
    for (QPixmap*& p : placeholders) {
        delete p;
        p = nullptr;
    }
    placeholderCleanupRegistered = false;
}

QPixmap placeholder(PlaceholderKind kind, int width)
{
    QPixmap*& pixmap = placeholders[kind];
    if (!pixmap || pixmap->isNull()) {
        delete pixmap;
        pixmap = new QPixmap(width, 16);
        pixmap->fill(QColor(0, 0, 0, 0));
        if (!placeholderCleanupRegistered && QCoreApplication::instance()) {
            qAddPostRoutine(releasePlaceholders);
            placeholderCleanupRegistered = true;
        }
    }
    return *pixmap;
}

ElidingLabel* makeElidingLabel(QWidget* parent, const QString& text, bool defaultSize, bool bold)
{
    auto* label = new ElidingLabel(text, parent);
    label->setElideMode(Qt::ElideRight);
    if (defaultSize || bold) {
        QFont font = label->font();
        if (defaultSize)
            font.setPointSize(ViewMetrics::defaultPointSize());
        // Qt 6 weights run to 1000; the old weight 75 is bold.
        if (bold)
            font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

ElidingLabel* newElidingLabel(QWidget* parent, const QString& text)
{
    return makeElidingLabel(parent, text, false, false);
}

ElidingLabel* newElidingLabelDefaultSize(QWidget* parent, const QString& text)
{
    return makeElidingLabel(parent, text, true, false);
}

ElidingLabel* newBoldElidingLabel(QWidget* parent, const QString& text)
{
    return makeElidingLabel(parent, text, false, true);
}

ElidingLabel* newBoldElidingLabelDefaultSize(QWidget* parent, const QString& text)
{
    return makeElidingLabel(parent, text, true, true);
}

void applySmallFontSize(QWidget* widget) { setSmallFont(widget); }

void applyDefaultFontSize(QWidget* widget) { resetFontSize(widget); }

void applyDefaultFontSizeTwin(QWidget* widget) { applyDefaultFontSize(widget); }

void applyLargeFontSize(QWidget* widget) { setLargeFont(widget); }

void setWidgetBackgroundColor(QWidget* widget, const QColor& colour) { setBackgroundColor(widget, colour); }

void setWidgetForegroundColor(QWidget* widget, const QColor& colour)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setBrush(widget->foregroundRole(), QBrush(colour, Qt::SolidPattern));
    widget->setPalette(palette);
}

QString qStringFromStdString(const std::string& text) { return QString::fromUtf8(text.c_str()); }

std::string qStringToStdString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData());
}

QString qStringFromWString(const std::wstring& text)
{
    // wchar_t holds whole code points here; characters beyond the basic
    // plane become surrogate pairs.
    return QString::fromStdWString(text);
}

QString joinWithNewline(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return second;
    return first + QLatin1Char('\n') + second;
}

QString pixmapToHtmlImage(const QPixmap& pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(bytes.toBase64())
           + QStringLiteral("\"/>");
}

QPixmap emptyNarrowIconPixmap() { return placeholder(Narrow, 14); }
QPixmap emptyIconPixmap() { return placeholder(Square, 16); }
QPixmap emptyWideIconPixmap() { return placeholder(Wide, 18); }

void bringWindowToFront(QWidget* window, bool forceTopmost)
{
    if (!window)
        return;
    if (forceTopmost) {
        // Set the stay-on-top flag on the native window and give the window
        // its own flags back at once (going through the widget would
        // recreate and hide the window). A window that stays on top of its
        // own accord keeps doing so.
        if (QWindow* native = window->windowHandle()) {
            const Qt::WindowFlags flags = native->flags();
            native->setFlags(flags | Qt::WindowStaysOnTopHint);
            native->setFlags(flags);
        }
    }
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

boost::shared_ptr<ColorObjectModel> colorObjectFromIndex(const QModelIndex& index)
{
    const ColorObjectItemPtr item = colorObjectItemFromIndex(index);
    return item ? item->colorObject() : boost::shared_ptr<ColorObjectModel>();
}

std::vector<boost::shared_ptr<ColorObjectModel>> selectableColorObjectsOfIndexes(const QList<QModelIndex>& indexes)
{
    std::vector<boost::shared_ptr<ColorObjectModel>> objects;
    for (const QModelIndex& index : indexes) {
        const boost::shared_ptr<ColorObjectModel> object = colorObjectFromIndex(index);
        if (object && object->isSelectable())
            objects.push_back(object);
    }
    return objects;
}

QStringList localPathsOfMimeData(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls()) {
        const QString local = url.toLocalFile();
        if (!local.isEmpty())
            paths << local;
    }
    return paths;
}

std::vector<std::string> localFilePathsOfMimeData(const QMimeData* data)
{
    std::vector<std::string> paths;
    for (const QString& local : localPathsOfMimeData(data)) {
        const std::string path = qStringToStdString(QDir::toNativeSeparators(local));
        if (isDirectory(path)) {
            const std::vector<std::string> files = listFilesInFolder(path);
            paths.insert(paths.end(), files.begin(), files.end());
        } else {
            paths.push_back(path);
        }
    }
    return paths;
}
