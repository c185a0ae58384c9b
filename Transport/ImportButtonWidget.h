// The row of controls between the import dialog's list and its details:
// the add/remove button, the warning or the running import's progress bar,
// and the buttons that start or cancel an import. The dialog decides; the
// row only holds the parts and switches between warning and progress.
#pragma once

#include "Widgets/PseudoSegmentedButton.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

class Progress;
class ScopedConnection;
class WarningWidget;
class QProgressBar;
class QPushButton;
class QStackedLayout;

namespace UiExtras {
class BusyIndicator;
}

class ImportPlusMinusActionButton : public PseudoSegmentedButton
{
public:
    explicit ImportPlusMinusActionButton(QWidget* parent);

    boost::signals2::signal<void()> plusClicked;
    boost::signals2::signal<void()> minusClicked;
};

class ImportButtonWidget : public QWidget
{
public:
    ImportButtonWidget();
    ~ImportButtonWidget() override;

    // Shows the progress in the bar, or with null the warning again.
    void setProgress(Progress* progress);

    ImportPlusMinusActionButton* plusMinusButton;
    WarningWidget* warningWidget;
    QWidget* progressHolder;
    QProgressBar* progressBar;
    QStackedLayout* statusStack;
    QPushButton* importAllButton;
    QPushButton* importSelectionButton;
    QPushButton* cancelButton;
    UiExtras::BusyIndicator* busyIndicator;
    QWidget* cancellingPage;
    QStackedLayout* buttonStack;

private:
    boost::shared_ptr<ScopedConnection> progressConnection;
};
