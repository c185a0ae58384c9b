// A measure run without the wizard, for the tests of one page: a bare
// dialog to hold the page, and a summary instruction of the test's own.
#pragma once

#include "Layouts/MeasureRun.h"

#include "Widgets/WizardHistory.h"

#include <QString>

#include <utility>

class FakeMeasureRun final : public MeasureRun
{
public:
    explicit FakeMeasureRun(QString instruction = QString()) : m_instruction(std::move(instruction)) {}

    WizardWithHistory* dialog() override { return &m_dialog; }
    QString saveInstructionsText() override { return m_instruction; }

private:
    QString m_instruction;
    WizardWithHistory m_dialog;
};
