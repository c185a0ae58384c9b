// Translation to QString and locale-aware number and date texts.
#include "Controller/TranslatedTexts.h"

#include <QLocale>

#include <cmath>

QString translateToQString(const std::string& key, const std::string& context)
{
    const std::string text = localize(key, context);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const std::string& context)
{
    return QString::fromUtf8(localizeReplace1(key, p1, context).c_str());
}

QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                                    const std::string& context)
{
    return QString::fromUtf8(localizeReplace2(key, p1, p2, context).c_str());
}

QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                                    const Placeholder& p3, const std::string& context)
{
    return QString::fromUtf8(localizeReplace3(key, p1, p2, p3, context).c_str());
}

QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                                    const Placeholder& p3, const Placeholder& p4, const std::string& context)
{
    return QString::fromUtf8(localizeReplace4(key, p1, p2, p3, p4, context).c_str());
}

QString formatDoubleText(double value, int decimals, int mode)
{
    if (mode == 1) {
        const double scale = std::pow(10.0, decimals);
        value = std::floor(value * scale) / scale;
    }
    const QLocale locale = QLocale::system();
    QString text = locale.toString(value, 'f', decimals);
    const QString minus = locale.negativeSign();
    if (text.startsWith(minus)) {
        bool onlyZeros = true;
        for (const QChar c : text.mid(minus.size()))
            if (c != locale.zeroDigit().at(0) && QString(c) != locale.decimalPoint())
                onlyZeros = false;
        if (onlyZeros)
            text = text.mid(minus.size());
    }
    return text;
}

QString formatDateTimeText(const QDateTime& dateTime, bool withTime, int style)
{
    const QLocale::FormatType format = style == 1 ? QLocale::LongFormat : QLocale::ShortFormat;
    const QLocale locale = QLocale::system();
    return withTime ? locale.toString(dateTime, format) : locale.toString(dateTime.date(), format);
}

QString formatDateTimeFields(int year, int month, int day, int hour, int minute, int second, bool withTime,
                             int style)
{
    return formatDateTimeText(QDateTime(QDate(year, month, day), QTime(hour, minute, second, 0)), withTime, style);
}
