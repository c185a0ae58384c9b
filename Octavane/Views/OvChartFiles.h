// Scratch chart files for the step pages: the patch models read a chart
// layout from a file, so each step result's CGATS is written to a private
// folder that lives as long as the page.
#pragma once

#include <QTemporaryDir>

#include <string>

class TCgats;

class OvChartFiles
{
public:
    OvChartFiles();
    // The path of a new file holding the chart; empty when it cannot be
    // written.
    std::string write(const TCgats* chart);

private:
    QTemporaryDir m_folder;
    int m_count = 0;
};
