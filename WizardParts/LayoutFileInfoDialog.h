// Lists the PDF files of a chart layout with their folder and shows the
// folder in the platform's file manager.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <string>

class LayoutModel;
class QDialogButtonBox;
class QPushButton;

class LayoutFileInfoDialog : public QDialog
{
public:
    LayoutFileInfoDialog(QWidget* parent, const boost::shared_ptr<LayoutModel>& layout, Qt::WindowFlags flags);
    ~LayoutFileInfoDialog() override;

    const std::string& folder() const { return m_folder; }
    const std::string& firstFilePath() const { return m_firstFilePath; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* openFolderButton() const { return m_openFolderButton; }

    void onOpenFolder();

private:
    std::string m_folder;
    std::string m_firstFilePath;
    QPushButton* m_closeButton;
    QPushButton* m_openFolderButton;
    QDialogButtonBox* m_buttonBox;
};
