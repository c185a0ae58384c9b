// The chooser of the press configuration a new ink limitation set is made
// for. It is the press module's configuration dialog, with its substrate,
// ink-type and screening columns; that module sits above this one and
// registers the factory at start-up.
#pragma once

#include "View/SelectAssociateColorObjectDialog.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The filter is always on; the check box shows only with a filter text.
using InkLimitationConfigurationChooserFactory = std::function<std::unique_ptr<SelectAssociateColorObjectDialog>(
    const SelectAssociateColorObjectDialog::Filter& filter, const QString& noMatchText, QWidget* parent)>;

void registerInkLimitationConfigurationChooserFactory(const InkLimitationConfigurationChooserFactory& factory);
// Without a registered factory (a program without the press module) the
// plain chooser of the configurations stands in, with the same filter.
std::unique_ptr<SelectAssociateColorObjectDialog>
createInkLimitationConfigurationChooser(const SelectAssociateColorObjectDialog::Filter& filter,
                                        const QString& noMatchText, QWidget* parent);
