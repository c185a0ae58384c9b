// Colour settings, a device registry with the test proofer, and every
// message box answered with its default button (the report dialog closed),
// for the check-and-recalibrate tests; and the readings of a proofer whose
// inks print weaker than its profile says.
#pragma once

#include "Proofers/RecalibrationReportDialog.h"

#include "WizardParts/tests/RefinementFixture.h"

#include "AppServices/ProcessHandles.h"
#include "Imported/HueCoreShared/ProcessColours.h"
#include "Imported/HueCoreShared/ProcessProfiles.h"
#include "Imported/HueDeviceRegistryShared/DeviceRegistry.h"
#include "Imported/HueKernelShared/Cgats.h"
#include "Models/ColorLibraryContext.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace RecalibrationTest {

// A repeating timer started in SetUp looks for the active modal widget and dismisses it, so code
// that blocks in a dialog's event loop gets control back without a user. Each dismissal adds one
// entry to both m_messages and m_titles, which therefore stay parallel, in the order the dialogs
// were answered. TearDown undoes the set-up in reverse, leaving the base fixture until last. The
// static measure works apart from the timer, turning a chart into CGATS text and parsing that into
// the readings.
class RecalibrationFixture : public RefinementTest::RefinementModelTest
{
protected:
    void SetUp() override
    {
        RefinementTest::RefinementModelTest::SetUp();
        TCMS_SetSettingsFolder((m_dir / "cms" / "profiles").c_str());
        deviceManagerHandle() = TDM_Init(m_library, 0);
        ASSERT_TRUE(deviceManagerHandle());
        ASSERT_EQ(TDM_AddStation(deviceManagerHandle(), "server"), 0);
        ASSERT_EQ(TDM_AddDevice(deviceManagerHandle(), 0, 0, "Proofer One"), 0);
        m_timer = new QTimer(qApp);
        m_timer->setInterval(20);
        QObject::connect(m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // With no modal widget open both casts yield null, so the tick does nothing.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // Title and text are read before the click, since closing the box may end its
                // lifetime.
                m_titles.push_back(box->windowTitle());
                m_messages.push_back(box->text());
                if (QPushButton* button = box->defaultButton())
                    button->click();
                else
                    box->accept();
            } else if (auto* report = qobject_cast<RecalibrationReportDialog*>(modal)) {
                // A fixed marker stands for the report, with an empty title to keep the indexes
                // aligned.
                m_messages.push_back("report");
                m_titles.push_back(QString());
                report->reject();
            }
        });
        m_timer->start();
    }
    void TearDown() override
    {
        // Deleting the timer also drops the connection whose lambda captured this. If an assertion
        // ended SetUp early the pointer is still null, and the delete does nothing.
        delete m_timer;
        // The shared handle is already null by the time TDM_End runs.
        TDM_End(std::exchange(deviceManagerHandle(), nullptr));
        TCMS_SetSettingsFolder(nullptr);
        RefinementTest::RefinementModelTest::TearDown();
    }
    // The chart's patches as a proofer whose inks print at strength times
    // what its profile says; 1 reads what the profile promises.
    static TCgats measure(const TCgats& chart, double strength)
    {
        TProc* proc = TCMS_ProcDBNew(colorLibrary(), "Proof Paper");
        EXPECT_TRUE(proc);
        const int n = chart.GetNrProcessColors(0);
        std::ostringstream out;
        out << "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
            << "NUMBER_OF_SETS " << chart.GetNrSamples(0) << "\nBEGIN_DATA\n";
        for (int i = 0; i < chart.GetNrSamples(0); ++i) {
            std::vector<double> device(static_cast<std::size_t>(n));
            chart.GetCoordinates(0, i, device.data());
            // Ink percentages become inverted fractions: 50 at strength 0.8 gives 1 - 0.4 = 0.6,
            // while 0 gives 1 at any strength.
            for (double& v : device)
                v = 1.0 - v / 100.0 * strength;
            double lab[3] = {0, 0, 0};
            EXPECT_EQ(TCMS_ProcToLAB(proc, device.data(), 1, lab, nullptr), 0);
            // Sample numbers start at 1, and the four values follow the order declared in the data
            // format.
            out << i + 1 << ' ' << lab[0] << ' ' << lab[1] << ' ' << lab[2] << '\n';
        }
        out << "END_DATA\n";
        TCMS_ProcKill(proc);
        return TCgats::FromText(out.str());
    }

    QTimer* m_timer = nullptr;
    std::vector<QString> m_messages;
    std::vector<QString> m_titles;
};

} // namespace RecalibrationTest
