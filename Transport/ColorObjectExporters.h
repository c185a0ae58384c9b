// Exporters of colour objects: the common base that takes name, icon and
// kind from the object, and one exporter per exportable kind (ICC profiles,
// ink books, overprint charts, colour strategies).
#pragma once

#include "AbstractExporter.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ColorObjectItem;
class ColorObjectModel;

class ColorObjectExporter : public AbstractExporter
{
public:
    explicit ColorObjectExporter(const boost::shared_ptr<ColorObjectModel>& object);
    ~ColorObjectExporter() override;

    boost::shared_ptr<ColorObjectModel> colorObject() const;

protected:
    QString doName() const override;
    QPixmap doIcon() const override;
    QString doKindText() const override;

private:
    boost::shared_ptr<ColorObjectItem> m_item;
};

class ICCProfileExporter : public ColorObjectExporter
{
public:
    using ColorObjectExporter::ColorObjectExporter;

protected:
    QStringList doFileExtensions() const override;
    QString doFileFilter() const override;
    QString doWriteFailureText() const override;
    bool doExport(const QString& path, Progress* progress, QString& message) override;
};

class InkBookExporter : public ColorObjectExporter
{
public:
    using ColorObjectExporter::ColorObjectExporter;

protected:
    bool doExport(const QString& path, Progress* progress, QString& message) override;
};

class LayoutExporter : public ColorObjectExporter
{
public:
    using ColorObjectExporter::ColorObjectExporter;

protected:
    bool doIsCancellable() const override;
    QString doWriteFailureText() const override;
    bool doExport(const QString& path, Progress* progress, QString& message) override;
};

class StrategyExporter : public ColorObjectExporter
{
public:
    using ColorObjectExporter::ColorObjectExporter;

protected:
    bool doIsCancellable() const override;
    bool doExport(const QString& path, Progress* progress, QString& message) override;
};

// The exporter of the object's kind; null with the reason in errorText
// ("COLOR OBJECT CANNOT BE EXPORTED") for a kind that has none or an
// object that is not complete.
AbstractExporterPtr createColorObjectExporter(const boost::shared_ptr<ColorObjectModel>& object,
                                              std::string& errorText);
// The same, for one kind only; the reason only where errorText is given.
AbstractExporterPtr createStrategyExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText);
AbstractExporterPtr createLayoutExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText);
AbstractExporterPtr createInkBookExporter(const boost::shared_ptr<ColorObjectModel>& object, std::string* errorText);

// The library's progress callback: reports the percentage on the progress
// given as context and asks the library to stop (1) once it is cancelled.
int exportProgressCallback(void* context, float percent);
