#include "Octavane/Views/OvChartFiles.h"

#include "Imported/HueKernelShared/Cgats.h"

#include <QDir>

OvChartFiles::OvChartFiles() = default;

std::string OvChartFiles::write(const TCgats* chart)
{
    if (!chart || !chart->IsValid() || !m_folder.isValid())
        return {};
    const std::string path =
        QDir(m_folder.path()).filePath(QStringLiteral("chart-%1.it8").arg(++m_count)).toStdString();
    return chart->SaveAs(path.c_str()) == 0 ? path : std::string();
}
