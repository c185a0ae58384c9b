/*
 * Builds the button row of the import dialog: plus and minus for files, a status area, and the
 * import and cancel buttons. Two stacks show one page at a time, the warning or the progress bar
 * in one, and import all, cancel or the cancelling notice in the other. setProgress ties the bar
 * to a running Progress and switches the status stack; it leaves the button stack alone.
 */
#include "ImportButtonWidget.h"

#include "AppServices/Progress.h"
#include "Imported/UiExtrasShared/BusyIndicator.h"
#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "Widgets/ScopedConnection.h"
#include "Widgets/WarningWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

namespace {

constexpr int kProgressBarMinimumWidth = 120;

} // namespace

// The order of the addButton calls fixes the indices, 0 for plus and 1 for minus, on which the
// names, tooltips, enabling and click handler rely. The buttons must therefore be added before
// they are addressed.
ImportPlusMinusActionButton::ImportPlusMinusActionButton(QWidget* parent)
    : PseudoSegmentedButton(parent, Qt::AlignHCenter)
{
    setButtonWidth(32);
    addButton(QPixmap(":/PlusMinus_PlusIcon.png"));
    addButton(QPixmap(":/PlusMinus_MinusIcon.png"));
    buttonAt(0)->setObjectName("MAPPING ACTION BUTTON: PLUS INK BUTTON");
    buttonAt(1)->setObjectName("MAPPING ACTION BUTTON: MINUS BUTTON");
    setButtonToolTip(0, translateToQString("ADD FILE"));
    setButtonToolTip(1, translateToQString("REMOVE FILE"));
    // Removing starts out disabled and stays so until setButtonEnabled(1, true) is called.
    setButtonEnabled(1, false);
    clicked.connect([this](int index) {
        if (index == 0)
            plusClicked();
        else if (index == 1)
            minusClicked();
    });
}

ImportButtonWidget::ImportButtonWidget()
{
    // Has no parent yet; it gets one when the row that holds it is installed by setLayout at the
    // end.
    plusMinusButton = new ImportPlusMinusActionButton(nullptr);

    warningWidget = new WarningWidget(this);
    applyDefaultFontSize(warningWidget);
    progressHolder = new QWidget(this);
    auto* progressLayout = new QHBoxLayout(progressHolder);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressBar = new QProgressBar(progressHolder);
    progressBar->setObjectName("PROGRESS BAR");
    // The bar counts in percent, so a Progress has to report values from 0 to 100. QProgressBar
    // ignores values outside its range.
    progressBar->setRange(0, 100);
    // The bar takes the room the row has: a wide minimum made the dialog grow
    // wider as soon as an import started.
    progressBar->setMinimumWidth(kProgressBarMinimumWidth);
    progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    progressLayout->addWidget(progressBar);

    auto* statusHolder = new QWidget(this);
    // A stacked layout takes its size hint from the largest page, so switching between warning and
    // progress does not change the room asked for.
    statusStack = new QStackedLayout(statusHolder);
    statusStack->setContentsMargins(0, 0, 0, 0);
    statusStack->addWidget(warningWidget);
    statusStack->addWidget(progressHolder);
    statusStack->setCurrentWidget(warningWidget);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(plusMinusButton, 0);
    row->addSpacing(8);
    row->addWidget(statusHolder, 0);

    importAllButton = new QPushButton(translateToQString("IMPORT ALL"), this);
    importAllButton->setObjectName("IMPORT ALL BUTTON");
    // The stack gives its current page all the room it has; the fixed height keeps this button
    // from being stretched to match a taller page.
    importAllButton->setFixedHeight(importAllButton->sizeHint().height());
    auto* selectionHolder = new QWidget(this);
    auto* selectionLayout = new QHBoxLayout(selectionHolder);
    selectionLayout->setContentsMargins(0, 0, 0, 0);
    importSelectionButton = new QPushButton(translateToQString("IMPORT SELECTION"), selectionHolder);
    importSelectionButton->setObjectName("IMPORT SELECTION BUTTON");
    selectionLayout->addWidget(importSelectionButton);
    cancelButton = new QPushButton(translateToQString("CANCEL"), this);
    cancelButton->setObjectName("CANCEL BUTTON");
    busyIndicator = new UiExtras::BusyIndicator(this);
    cancellingPage = new QWidget(this);
    auto* cancellingLayout = new QHBoxLayout(cancellingPage);
    cancellingLayout->setContentsMargins(0, 0, 0, 0);
    cancellingLayout->addWidget(busyIndicator);
    auto* cancellingLabel = new QLabel(translateToQString("CANCELLING..."), cancellingPage);
    cancellingLabel->setObjectName("CANCELLING...");
    cancellingLayout->addWidget(cancellingLabel);

    auto* buttonHolder = new QWidget(this);
    buttonStack = new QStackedLayout(buttonHolder);
    buttonStack->setContentsMargins(0, 0, 0, 0);
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (QWidget* page : {static_cast<QWidget*>(importAllButton), static_cast<QWidget*>(cancelButton), cancellingPage})
        buttonStack->addWidget(page);
    buttonStack->setAlignment(Qt::AlignCenter);
    buttonStack->setCurrentWidget(importAllButton);

    row->addStretch();
    selectionHolder->adjustSize();
    // With a fixed policy the holder stays at its size hint, and extra row width goes elsewhere.
    selectionHolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(selectionHolder);
    row->addWidget(buttonHolder, 0, Qt::AlignRight | Qt::AlignVCenter);

    // An explicitly hidden bar does not reappear just because its page becomes current, which is
    // why setProgress also sets its visibility.
    progressBar->hide();
    // Installing the layout makes this widget the parent of the widgets in the row.
    setLayout(row);
}

// Disconnects before the QWidget base deletes the child widgets, so a Progress that outlives this
// widget cannot call into a destroyed bar.
ImportButtonWidget::~ImportButtonWidget() { progressConnection.reset(); }

// Passing null ends the display and brings the warning back.
void ImportButtonWidget::setProgress(Progress* progress)
{
    // The old connection goes first, so a previous Progress can no longer move the bar, even when
    // the new one is null.
    progressConnection.reset();
    // The cast cuts off the fraction, so 42.9 shows as 42.
    if (progress)
        progressConnection = makeScopedConnection(
            progress->connectValueSet([this](double value) { progressBar->setValue(static_cast<int>(value)); }));
    progressBar->setVisible(progress != nullptr);
    progressBar->setTextVisible(progress != nullptr);
    statusStack->setCurrentWidget(progress ? progressHolder : static_cast<QWidget*>(warningWidget));
}
