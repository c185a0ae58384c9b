// Pieces shared by the print and proof settings dialogs: their window set-up,
// the OK/CANCEL row, and controls named by their untranslated keys.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

class QCheckBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class ScopedConnection;

namespace settingsdialog {

// Deleted on close, no context-help button.
void prepareWindow(QDialog* dialog);

struct OkCancel
{
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// OK calls accept (the dialog's own), CANCEL QDialog::reject.
OkCancel addOkCancel(QDialog* dialog, std::function<void()> accept,
                     std::vector<boost::shared_ptr<ScopedConnection>>& connections);

QCheckBox* newCheckBox(const char* key, QWidget* parent);
QRadioButton* newRadioButton(const char* key, QWidget* parent);
QLabel* newLabel(const char* key, QWidget* parent);

} // namespace settingsdialog
