// The process-wide "UPDATING GUI..." dialog and its stack of labels.
#include "View/ShowUpdatingDialog.h"

#include "AppServices/SignalForwarding.h"
#include "View/ProgressDialog.h"
#include "View/TranslatedTexts.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

namespace {

// A busy bar without cancel button that shows itself once its timer has
// run for a second.
class UpdatingDialog : public ProgressDialog
{
public:
    UpdatingDialog() : ProgressDialog(nullptr, translateToQString("UPDATING GUI..."), QString(), nullptr)
    {
        setObjectName(QStringLiteral("UPDATING GUI..."));
        setWindowModality(Qt::ApplicationModal);
        showTimer = new QTimer(this);
        showTimer->setInterval(1000);
        sigfwd::connect(showTimer, &QTimer::timeout, this, &QWidget::show);
    }

    QStringList labels;
    QTimer* showTimer;
};

UpdatingDialog* s_dialog = nullptr;

UpdatingDialog& updatingDialog()
{
    if (!s_dialog) {
        s_dialog = new UpdatingDialog;
        // Released while the application still exists, as widgets must be.
        qAddPostRoutine([] {
            delete s_dialog;
            s_dialog = nullptr;
        });
    }
    return *s_dialog;
}

} // namespace

ShowUpdatingDialog::ShowUpdatingDialog(const QString& text)
{
    const QString label = text.isEmpty() ? translateToQString("UPDATING GUI...") : text;
    UpdatingDialog& dialog = updatingDialog();
    if (dialog.labels.isEmpty() && !dialog.showTimer->isActive())
        dialog.showTimer->start();
    dialog.labels.append(label);
    dialog.setLabelText(label);
    // To paint the dialog: a click or key given now waits for the update.
    processEventsHoldingUserInput();
}

ShowUpdatingDialog::~ShowUpdatingDialog()
{
    UpdatingDialog& dialog = updatingDialog();
    if (dialog.labels.isEmpty())
        return;
    dialog.labels.removeLast();
    if (dialog.labels.isEmpty()) {
        dialog.showTimer->stop();
        dialog.hide();
    } else {
        dialog.setLabelText(dialog.labels.last());
        processEventsHoldingUserInput();
    }
}
