// A fixture of scripts/check-direct-opens: reads of a named file in forms
// that walk around a look for the usual calls, and others that read nothing.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSettings>
#include <fstream>
#include <memory>

bool readWithMode(const QString& name, QIODevice::OpenMode mode)
{
    QFile file(name);
    return file.open(mode);
}
bool readThroughDevice(QIODevice* device, QIODevice::OpenMode how) { return device->open(how); }
bool readByNumber(QFile& file) { return file.open(QIODevice::OpenMode(1)); }
bool copiedOnTheSpot(const QString& from, const QString& to) { return QFile(from).copy(to); }
bool copiedByAFile(QFile& file, const QString& to) { return file.copy(to); }
bool renamed(const QString& from, const QString& to) { return QFile::rename(from, to); }
auto stream(const std::string& name) { return std::make_unique<std::ifstream>(name); }
auto shared(const std::string& name) { return std::make_shared<std::fstream>(name, std::ios::in); }
QSettings* settingsOf(const QString& path) { return new QSettings(path, QSettings::IniFormat); }
QImage imageOf(const QString& path) { return QImage(path); }
QPixmap pictureOf(const std::string& name) { return QPixmap(QString::fromUtf8(name.c_str())); }
QIcon iconOf(const QString& path) { return QIcon(path); }
QSize sizeOf(const QString& path)
{
    QImageReader reader(path);
    return reader.size();
}
bool loaded(QImage& image, const QString& path) { return image.load(path); }

// Not reads of a named file: a mode that only writes, a temporary file, the
// program's own settings and resources, pictures of sizes or of pictures,
// streams passed on, another value's copy.
bool written(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}
bool scratch(QTemporaryFile& temporary) { return temporary.open(); }
int runs()
{
    QSettings settings;
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "o", "a").value("n").toInt();
}
QPixmap resource(const char* name) { return QPixmap(QStringLiteral(":/Icons/") + QLatin1String(name)); }
QPixmap fromTable(const char* const* table, int i) { return QPixmap(QString::fromLatin1(table[i])); }
QIcon literal() { return QIcon(QPixmap(":/Icon.png")); }
QImage canvas(int width, int height) { return QImage(width, height, QImage::Format_RGB32); }
QImage same(const QImage& image) { return QImage(image); }
void take(std::unique_ptr<std::ifstream> stream);
Range copiedRange(const Range& range) { return range.copy(); }
