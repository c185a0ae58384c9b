// Translation to QString and locale-aware number and date texts.
#include "View/TranslatedTexts.h"

#include "Widgets/Style.h"

#include "Keywords/DateTime.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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

QString formatDoubleText(double value, int decimals, int mode) { return formatDouble(value, decimals, mode); }

QString formatDateTimeText(const QDateTime& dateTime, bool withTime, int style)
{
    return formatDateTime(dateTime, withTime, style);
}

QString formatDateTimeFields(int year, int month, int day, int hour, int minute, int second, bool withTime, int style)
{
    return formatDateTimeText(QDateTime(QDate(year, month, day), QTime(hour, minute, second, 0)), withTime, style);
}

QString formatRecordDateTime(const Keywords::DateTime& dateTime, bool withTime, int style)
{
    return formatDateTimeFields(int(dateTime.year()), int(dateTime.month()), int(dateTime.day()), int(dateTime.hours()),
                                int(dateTime.minutes()), int(dateTime.seconds()), withTime, style);
}

QString fileNotWrittenText(const QString& path, const QString& reason)
{
    const QFileInfo info(path);
    return translateToQString("THE FILE %1 COULD NOT BE WRITTEN IN THE FOLDER %2 (%3).")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), reason);
}

QString fileNotWrittenText(const QString& path, int systemError)
{
    return fileNotWrittenText(path, QString::fromLocal8Bit(std::strerror(systemError != 0 ? systemError : EIO)));
}

QString withFileNotWritten(const QString& message, const QString& path, int systemError)
{
    // The command's own text may end without a stop; the file sentence
    // that follows it is a sentence of its own.
    const QString trimmed = message.trimmed();
    const bool ended = trimmed.isEmpty() || QStringLiteral(".!?:").contains(trimmed.back());
    return trimmed + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + fileNotWrittenText(path, systemError);
}
