#include "Octavane/Views/OvScratchLayouts.h"

#include "Imported/HueKernelShared/Cgats.h"

#include <QDir>
#include <QTemporaryDir>

OvScratchLayouts::OvScratchLayouts() = default;

OvScratchLayouts::~OvScratchLayouts() = default;

std::string OvScratchLayouts::layoutNameOf(const boost::shared_ptr<TCgats>& chart)
{
    if (!chart || !chart->IsValid())
        return {};
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid())
        return {};
    // A new file per call: a chart's patches may change between calls.
    const std::string path =
        QDir(m_folder->path()).filePath(QStringLiteral("layout-%1.it8").arg(m_next++)).toStdString();
    return chart->SaveAs(path.c_str()) == 0 ? path : std::string();
}
