// The dialog that starts a new extended-gamut profile, or shows and changes
// the ink set and desired curves of an existing one, and the chooser of
// the desired-curve source inside it.
#pragma once

#include "Octavane/OctavaneTypes.h"
#include "Octavane/Views/OctavaneProfileEditorModel.h"
#include "Octavane/Views/OvSelectCurvesWidget.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <set>
#include <string>
#include <vector>

class InkModel;
class KeywordsListEdit;
class ListModel;
class ColorObjectListQtModel;
class ColorObjectListView;
class OctavaneInkSetComboBox;
class OctavaneSectionsIcon;
class OvWizardData;
class PopupMenu;
class ProfileModel;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QPoint;
class QPushButton;
class QVariant;
class WarningWidget;
struct ColorObjectsSelectorContext;

class NewOctavaneProfileDialog : public QDialog
{
    Q_OBJECT
public:
    // Without work data the dialog starts a new profile; editable 0 only
    // shows the existing profile's choice.
    NewOctavaneProfileDialog(QWidget* parent, OvWizardData* workData, int editable);
    ~NewOctavaneProfileDialog() override;

    std::string profileName() const;
    int inkSet() const;
    std::vector<boost::shared_ptr<InkModel>> inks() const;
    OctavaneDesiredCurveMap desiredCurves() const;
    int desiredCurveWorkflow() const { return m_workflow; }
    std::string curveSetName() const { return m_curveSetName; }
    std::set<std::string> keywords() const;

    void fillInkList(const std::vector<boost::shared_ptr<InkModel>>& inks);
    void setInks(const std::vector<boost::shared_ptr<InkModel>>& inks);
    // The data setter of the INK column: the typed name's ink replaces the row's.
    bool setInkName(const QModelIndex& index, const QVariant& value);
    bool replaceInk(int row, const boost::shared_ptr<InkModel>& candidate);
    bool isReplacementValid(const boost::shared_ptr<InkModel>& candidate, int row) const;

    // The context menu of the ink list at a point of its viewport.
    void showContextMenu(const QPoint& position);
    void onSelectionChanged();
    // "REPLACE INK...": a replacement for the selected row's ink, chosen in
    // the colour-object selector.
    void onReplaceInk();

    ColorObjectListView* inkList() const { return m_inkList; }
    QAction* replaceInkAction() const { return m_replaceInk; }
    PopupMenu* contextMenu() const { return m_contextMenu; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    OvSelectCurvesWidget* curveChooser() const { return m_curves; }
    OctavaneSectionsIcon* sectionsIcon() const { return m_sectionsIcon; }

    static std::string defaultProfileName(int inkSet);

private:
    void onInkSetChanged();
    void onNameEdited() { m_nameEdited = true; }
    void onKeywordsEdited() { m_keywordsEdited = true; }
    void onAddKeywordsToggled(bool on);
    void onDesiredCurvesChanged();
    void onOk();
    void setWarningLine();
    void updateSectionsIcon();
    std::vector<boost::shared_ptr<InkModel>> rowInks() const;
    // The source row of the only selected row; -1 unless exactly one is.
    int selectedRow() const;

    OvWizardData* m_workData;
    int m_editable;
    OctavaneSectionsIcon* m_sectionsIcon;
    OctavaneInkSetComboBox* m_inkSetChooser;
    ColorObjectListView* m_inkList;
    boost::shared_ptr<ListModel> m_inkRows;
    boost::shared_ptr<ColorObjectListQtModel> m_inkListModel;
    OctavaneDesiredCurveMap m_desiredCurves;
    boost::shared_ptr<ColorObjectsSelectorContext> m_selectorContext;
    QAction* m_replaceInk;
    PopupMenu* m_contextMenu;
    boost::signals2::scoped_connection m_selectionConnection;
    OvSelectCurvesWidget* m_curves = nullptr;
    WarningWidget* m_warning;
    QLineEdit* m_nameEdit;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_nameEdited = false;
    bool m_keywordsEdited = false;
    std::string m_fixedProfileName;
    KeywordsListEdit* m_keywordsEdit = nullptr;
    QCheckBox* m_addKeywords = nullptr;
    int m_workflow;
    std::string m_curveSetName;
};

// The profiles explorer's new-profile verb: runs the dialog and makes the
// profile with its record and keywords; null when the user cancelled.
boost::shared_ptr<ProfileModel> createOctavaneProfileInteractively(QWidget* parent);
