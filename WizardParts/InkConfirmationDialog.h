// Shows the inks found in PDF jobs and lets the user remove those that are
// not to be added; inks that can never be added are shown disabled.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

class ColorObjectModel;
class InksListWidget;
class QDialogButtonBox;
class QPushButton;
class WarningWidget;

class InkConfirmationDialog : public QDialog
{
public:
    using InkList = std::vector<boost::shared_ptr<ColorObjectModel>>;

    // An empty fileName speaks of the job instead of a file.
    InkConfirmationDialog(QWidget* parent, const InkList& foundInks, const InkList& excludedInks,
                          const QString& fileName);
    ~InkConfirmationDialog() override;

    // Removes every found ink that has the name of a selected one.
    void removeSelectedInks();
    // The found inks, without the excluded ones and those no book holds
    // (of an unsaveable book, or missing).
    InkList inksToAdd() const;

    InksListWidget* inksList() const { return m_inksList; }
    WarningWidget* warningWidget() const { return m_warningWidget; }

private:
    InksListWidget* m_inksList;
    InkList m_foundInks;
    InkList m_excludedInks;
    QDialogButtonBox* m_buttonBox;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
    WarningWidget* m_warningWidget;
    boost::signals2::scoped_connection m_removeConnection;
};
