// Setting the ink limit of one digital-press configuration: the user either
// starts a new ink limitation set for it or picks an existing set of the
// configuration's ink set, which is then assigned.
#pragma once

#include <QDialog>

#include <boost/shared_ptr.hpp>

class ColorObjectFilteredGroupModel;
class ColorObjectListQtModel;
class ColorObjectListView;
class ColorObjectSearchModel;
class DigitalPressCalibrationModel;
class QPushButton;
class QRadioButton;
class WarningWidget;

class InkLimitationAssignDialog : public QDialog
{
public:
    InkLimitationAssignDialog(QWidget* parent, boost::shared_ptr<DigitalPressCalibrationModel> configuration);
    ~InkLimitationAssignDialog() override;

    void accept() override;

    void onCreateNewToggled(bool on);
    void onUseExistingToggled(bool on);
    void onSelectionChanged();

    QWidget* listArea() const { return m_listArea; }
    ColorObjectListView* listView() const { return m_listView; }
    WarningWidget* warning() const { return m_warning; }
    QPushButton* continueButton() const { return m_continue; }
    QRadioButton* createNewButton() const { return m_createNew; }
    QRadioButton* useExistingButton() const { return m_useExisting; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    boost::shared_ptr<DigitalPressCalibrationModel> m_configuration;
    QWidget* m_listArea;
    boost::shared_ptr<ColorObjectListQtModel> m_listModel;
    ColorObjectListView* m_listView;
    boost::shared_ptr<ColorObjectSearchModel> m_searchModel;
    boost::shared_ptr<ColorObjectFilteredGroupModel> m_candidates;
    WarningWidget* m_warning;
    QPushButton* m_continue;
    QRadioButton* m_createNew;
    QRadioButton* m_useExisting;
};

// Runs the dialog modally; its exec code.
int execInkLimitationAssignDialog(QWidget* parent, boost::shared_ptr<DigitalPressCalibrationModel> configuration);
