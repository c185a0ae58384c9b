// Style values, the text-lookup hook and the small formatting and widget
// helpers of the toolkit.
#include "Widgets/Style.h"

#include <QComboBox>
#include <QDateTime>
#include <QFont>
#include <QLocale>
#include <QPalette>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <cmath>
#include <limits>
#include <mutex>

QColor lineColor() { return QColor(157, 157, 157); }
QColor gridLineColor() { return QColor(175, 175, 175); }
QColor borderColor() { return QColor(220, 220, 220); }
QColor viewBackgroundColor() { return QColor(248, 248, 250); }
QColor highlightColor() { return QColor(63, 117, 213); }
QColor darkTextColor() { return QColor(66, 83, 95); }
QColor selectionDarkColor() { return QColor(31, 65, 144); }
QColor selectionLightColor() { return QColor(100, 144, 223); }
QColor sourceListBackgroundColor() { return QColor(231, 234, 240); }

QString applicationStyleSheet()
{
    return QStringLiteral("QPushButton { min-width: 60px; padding-left:12px; padding-top:4px; padding-right:12px; "
                          "padding-bottom:4px; }"
                          "QToolButton:focus { border: 1px solid palette(highlight); border-radius: 2px; }");
}

int rowHeight() { return 22; }
int defaultColumnWidth() { return 200; }
int pageHeaderSpacing() { return 40; }

int defaultFontPointSize() { return QFont().pointSize(); }

int smallFontPointSize() { return defaultFontPointSize() - 1; }

int largeFontPointSize() { return defaultFontPointSize() + 1; }

namespace {

// Worker threads may ask for texts (progress labels) while start-up installs the hook.
struct TranslatorHook
{
    std::mutex mutex;
    TranslatorFunction function;
};

TranslatorHook& translatorHook()
{
    static TranslatorHook hook;
    return hook;
}

double powerOfTen(int exponent)
{
    const bool negative = exponent < 0;
    unsigned int n = negative ? 0u - static_cast<unsigned int>(exponent) : static_cast<unsigned int>(exponent);
    double result = 1.0;
    double base = 10.0;
    while (n != 0) {
        if (n & 1u)
            result *= base;
        base *= base;
        n >>= 1;
    }
    return negative ? 1.0 / result : result;
}

void setPointSize(QWidget* widget, int pointSize)
{
    // An application font sized in pixels has no point size to start from.
    if (!widget || pointSize <= 0)
        return;
    QFont font = widget->font();
    font.setPointSize(pointSize);
    widget->setFont(font);
}

constexpr int kItemFlagsRole = Qt::UserRole - 1; // where a standard item model keeps item flags
constexpr int kEnabledFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

bool validComboIndex(const QComboBox* box, int index) { return box && index >= 0 && index < box->count(); }

// An item whose flags were never set keeps none in the flags role; the
// model's own flags are its real state then.
int comboItemFlags(QComboBox* box, int index)
{
    const QVariant stored = box->itemData(index, kItemFlagsRole);
    if (stored.isValid())
        return stored.toInt();
    const QAbstractItemModel* model = box->model();
    return static_cast<int>(model->flags(model->index(index, box->modelColumn(), box->rootModelIndex())));
}

} // namespace

void setTranslator(const TranslatorFunction& translator)
{
    TranslatorHook& hook = translatorHook();
    std::lock_guard<std::mutex> lock(hook.mutex);
    hook.function = translator;
}

QString translate(const std::string& key)
{
    TranslatorFunction function;
    {
        TranslatorHook& hook = translatorHook();
        std::lock_guard<std::mutex> lock(hook.mutex);
        function = hook.function;
    }
    if (function)
        return function(key);
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

void setBackgroundColor(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setBrush(widget->backgroundRole(), QBrush(color, Qt::SolidPattern));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setItemViewPalette(QWidget* view)
{
    if (!view)
        return;
    QPalette p = view->palette();
    p.setColor(QPalette::WindowText, lineColor());
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    p.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    view->setPalette(p);
}

namespace {

QString formatDoubleIn(const QLocale& locale, double value, int decimals, int mode)
{
    if (mode == 1) {
        const double factor = powerOfTen(decimals);
        const double scaled = value * factor;
        // 0.29 * 100 is 28.999999999999996: a value that has no more
        // decimals than asked keeps them instead of losing its last one.
        const double nearest = std::nearbyint(scaled);
        const bool exact =
            std::fabs(scaled - nearest) <= std::fabs(scaled) * 4 * std::numeric_limits<double>::epsilon();
        value = (exact ? nearest : std::floor(scaled)) / factor;
    }
    QString text = locale.toString(value, 'f', decimals);

    const auto isMinus = [&](QChar c) { return c == u'-' || QString(c) == locale.negativeSign(); };
    const auto isZero = [&](QChar c) { return c == u'0' || QString(c) == locale.zeroDigit(); };
    if (text.size() > 1 && isMinus(text.at(0)) && isZero(text.at(1))) {
        bool onlyZeros = true;
        for (qsizetype i = 2; i < text.size() && onlyZeros; ++i)
            onlyZeros = isZero(text.at(i)) || !text.at(i).isDigit();
        if (onlyZeros)
            text.remove(0, 1);
    }
    return text;
}

} // namespace

QString formatDouble(double value, int decimals, int mode) { return formatDoubleIn(QLocale(), value, decimals, mode); }

std::string formatDoubleC(double value, int decimals, int mode)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return formatDoubleIn(c, value, decimals, mode).toStdString();
}

std::string formatDoubleStd(double value, int decimals, int mode)
{
    return formatDouble(value, decimals, mode).toLatin1().toStdString();
}

QString formatDateTime(const QDateTime& dateTime, bool withTime, int style)
{
    const QLocale locale;
    const QLocale::FormatType format = style == 1 ? QLocale::LongFormat : QLocale::ShortFormat;
    return withTime ? locale.toString(dateTime, format) : locale.toString(dateTime.date(), format);
}

void resetFontSize(QWidget* widget) { setPointSize(widget, defaultFontPointSize()); }

void setSmallFont(QWidget* widget) { setPointSize(widget, smallFontPointSize()); }

void setLargeFont(QWidget* widget) { setPointSize(widget, largeFontPointSize()); }

void setComboItemEnabled(QComboBox* box, int index, bool enabled)
{
    if (!validComboIndex(box, index))
        return;
    int flags = comboItemFlags(box, index);
    if (enabled)
        flags |= kEnabledFlags;
    else
        flags &= ~kEnabledFlags;
    box->setItemData(index, flags, kItemFlagsRole);
}

bool isComboItemEnabled(QComboBox* box, int index)
{
    if (!validComboIndex(box, index))
        return false;
    return (comboItemFlags(box, index) & kEnabledFlags) == kEnabledFlags;
}

QModelIndex mapIndexToModel(QAbstractItemModel* model, const QModelIndex& index)
{
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(model); proxy && index.model() != proxy)
        return proxy->mapFromSource(index);
    return index;
}
