// The chooser of where an extended-gamut profile's desired curves come
// from (no synchronisation, the standard G7 settings, or a press-curve set)
// and the small dialog around it.
#pragma once

#include <QDialog>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class InkModel;
class QButtonGroup;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class WarningWidget;

class OvSelectCurvesWidget : public QWidget
{
    Q_OBJECT
public:
    // Workflow numbers of the choice; -1 means nothing usable is chosen.
    enum Workflow : int {
        NoChoice = -1,
        StandardG7 = 0,
        WorkflowOneCurveSet = 1,
        OtherCurveSet = 2,
        NoSynchronisation = 3,
    };

    // An initial workflow of -1 takes the one remembered in the general
    // preferences.
    OvSelectCurvesWidget(QWidget* parent, int inkSet, const std::vector<boost::shared_ptr<InkModel>>& inks,
                         int workflow, const std::string& curveSetName, bool editable);
    ~OvSelectCurvesWidget() override;

    int workflow() const;
    int desiredCurveWorkflow() const { return workflow(); }
    std::string curveSetName() const;
    void setInks(int inkSet, const std::vector<boost::shared_ptr<InkModel>>& inks);
    bool isEditable() const { return m_editable; }

    QRadioButton* noSynchronisationButton() const { return m_noSync; }
    QRadioButton* g7Button() const { return m_g7; }
    QRadioButton* curveSetButton() const { return m_curveSet; }
    QComboBox* curveSetBox() const { return m_curveSets; }
    WarningWidget* warningWidget() const { return m_warning; }

    // Whether the current choice can be used; the owner's OK follows it.
    bool isValid = false;

Q_SIGNALS:
    void changed();

private:
    void evaluate();

    int m_inkSet;
    std::vector<boost::shared_ptr<InkModel>> m_inks;
    bool m_editable;
    QButtonGroup* m_choices;
    QRadioButton* m_noSync;
    QRadioButton* m_g7;
    QRadioButton* m_curveSet;
    QLabel* m_curveSetLabel;
    QComboBox* m_curveSets;
    WarningWidget* m_warning;
};

class OvSelectCurvesDialog : public QDialog
{
    Q_OBJECT
public:
    OvSelectCurvesDialog(QWidget* parent, int inkSet, const std::vector<boost::shared_ptr<InkModel>>& inks,
                         int workflow, const std::string& curveSetName, bool editable);
    ~OvSelectCurvesDialog() override;

    OvSelectCurvesWidget* curvesWidget() const { return m_widget; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }

    // A read-only chooser has nothing to hand back: its OK rejects.
    void accept() override;

private:
    void onChanged();

    OvSelectCurvesWidget* m_widget;
    QDialogButtonBox* m_buttons;
};
