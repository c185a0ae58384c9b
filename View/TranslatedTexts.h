// The GUI's side of text lookup: translated keys as QString, placeholders
// filled, and numbers and dates written for display.
#pragma once

#include "AppServices/TextLookup.h"

#include <QString>

#include <string>

// Declared only: most of the units that include this header write no date.
class QDateTime;

namespace Keywords {
class DateTime;
}

QString translateToQString(const std::string& key, const std::string& context = std::string());
QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const std::string& context);
QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                                    const std::string& context);
QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                                    const Placeholder& p3, const std::string& context);
QString translateReplacingToQString(const std::string& key, const Placeholder& p1, const Placeholder& p2,
                                    const Placeholder& p3, const Placeholder& p4, const std::string& context);

// The sentence that tells why a file the user chose could not be written:
// its name, its folder and the system's reason (an errno value, or the
// reason in words), to follow the command's own message.
QString fileNotWrittenText(const QString& path, int systemError);
QString fileNotWrittenText(const QString& path, const QString& reason);
// The command's message followed by that sentence.
QString withFileNotWritten(const QString& message, const QString& path, int systemError);

// Fixed notation in the system locale; mode 1 rounds down first. Never "-0".
QString formatDoubleText(double value, int decimals, int mode);
// Long format for style 1, short otherwise; the date alone without time.
QString formatDateTimeText(const QDateTime& dateTime, bool withTime, int style);
QString formatDateTimeFields(int year, int month, int day, int hour, int minute, int second, bool withTime, int style);
// A keyword-database date: day and seconds of the day in local time, written
// like formatDateTimeText. The null flag is the caller's to test.
QString formatRecordDateTime(const Keywords::DateTime& dateTime, bool withTime, int style);
