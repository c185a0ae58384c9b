// The check and recalibrate of a proofer started from the main window: the
// proofer selected in the proofers section, the verb from the menu bar, the
// manual wizard chosen, and its pages driven to the summary as a user does.
#include "Controller/ActionIds.h"
#include "Imported/PrintWorld/PrintWorld.h"
#include "Controller/ExplorerController.h"
#include "Controller/LibraryController.h"
#include "Controller/WindowController.h"
#include "View/LibrarySectionLists.h"
#include "tests/e2e/LibraryFlowScenarios.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWizard>
#include <QWizardPage>

#include <cstdint>
#include <memory>

namespace e2e {

LibraryFlow checkAndRecalibrateFlow(const QString& proofer)
{
    LibraryFlow f;
    f.scenario.name = "check-and-recalibrate";
    f.section = ProofersSection;
    f.object = proofer;
    f.start = [](WindowController* w) { triggerLater(w, ActionId::CheckAndRecalibrate); };
    // The proofer measures inline too: the user asks for the manual wizard.
    f.scenario.answerBox = [](QMessageBox* box) {
        return box->text().contains("allows inline measurements") ? QString("Manual") : QString();
    };
    // The chart is printed with the page's print button, which reads as the
    // page's title before its iteration; the run goes on once the proofer
    // has put it on paper, as a user takes the sheet before measuring it.
    auto printed = std::make_shared<std::int64_t>(-1);
    f.scenario.pages["CRPrintPage"] = [printed, proofer](PageContext& c) {
        printworld::World world;
        if (c.ticks == 1)
            *printed = world.prints(proofer.toStdString());
        if (c.ticks < 3)
            return;
        if (c.ticks == 3) {
            report("PRINT-PAGE", c.texts());
            const QString button = c.page->title().section(':', 0, 0);
            if (!c.click(button))
                report("FAIL", "no print button " + button + ": " + buttonsIn(c.wizard));
            return;
        }
        if (world.prints(proofer.toStdString()) <= *printed)
            return;
        if (c.texts().contains("Chart successfully sent to proofer.") && c.next())
            c.done = true;
    };
    // Each chart page is measured as a user does: the page waits, then the
    // simulated instrument is started and the page goes on by itself.
    f.scenario.pages["MeasurePageWizardPage"] = measureWithSimulatedInstrument;
    // Recalibrates while the result asks for it; the third result ends the
    // run with the wizard's finish button.
    auto results = std::make_shared<int>(0);
    f.scenario.pages["CRResultPage"] = [results](PageContext& c) {
        if (c.ticks < 4)
            return;
        if (c.ticks == 4)
            ++*results;
        QAbstractButton* finish = c.wizard->button(QWizard::CustomButton3);
        if (*results >= 3 && finish && finish->isVisible())
            c.done = c.click(finish->text().remove('&'));
        else
            c.done = c.next();
    };
    // Once the wizard has closed, the proofers list shows the proofer's
    // set-up as a user then reads it.
    static int step = 0;
    step = 0;
    f.scenario.pages["CRSummaryPage"] = [](PageContext& c) {
        if (c.ticks > 2 && c.finish()) {
            c.done = true;
            step = 1;
        }
    };
    f.running = [] { return step == 1; };
    f.start = [start = f.start, proofer](WindowController* w) {
        start(w);
        auto* stepper = new QTimer(w);
        QObject::connect(stepper, &QTimer::timeout, w, [w, stepper, proofer] {
            if (step != 1 || QApplication::activeModalWidget())
                return;
            step = 2;
            stepper->stop();
            ExplorerController* explorer = w->libraryController()->sectionExplorer(ProofersSection);
            QAbstractItemView* view = explorer ? explorer->itemView() : nullptr;
            const QModelIndex row = view ? rowOf(explorer, proofer) : QModelIndex();
            if (!row.isValid()) {
                report("FAIL", "no " + proofer + " in the proofers list");
                return;
            }
            QAbstractItemModel* model = view->model();
            for (int column = 0; column < model->columnCount(row.parent()); ++column)
                if (model->headerData(column, Qt::Horizontal).toString() == "Last recalibrated on")
                    report("PROOFER-SETUP",
                           proofer + " | " + model->index(row.row(), column, row.parent()).data().toString());
        });
        stepper->start(100);
    };
    return f;
}

} // namespace e2e
