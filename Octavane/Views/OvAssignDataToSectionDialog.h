// The dialog in which the parts of newly imported measurement data are
// assigned to the sections of an extended-gamut profile, or left out.
#pragma once

#include "Octavane/OvWizardData.h"
#include "Octavane/OvnSection.h"
#include "Widgets/ItemLists.h"

#include <QDialog>

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class ListQtModel;
class ListView;
class PopupMenu;
class QModelIndex;
class QMouseEvent;

struct OvAssignDataPart
{
    std::string name;
    std::vector<TCMS::InkSetInk> inks;
    OvnSectionPtr section;
    bool inksMatch = false;
};

class OvAssignDataItemModel : public ItemModel
{
public:
    explicit OvAssignDataItemModel(const OvAssignDataPart& part) : part(part) {}
    ~OvAssignDataItemModel() override;

    OvAssignDataPart part;
};

class OvAssignDataToSectionDialog : public QDialog
{
public:
    OvAssignDataToSectionDialog(QWidget* parent, const OvWizardDataPtr& data, const OvnSectionPtr& currentSection,
                                const std::vector<OvAssignDataPart>& parts, bool multiSectionFile);
    ~OvAssignDataToSectionDialog() override;

    void onCellClicked(const QModelIndex& index, QMouseEvent* event);
    void assignSection(const QModelIndex& index, const OvnSectionPtr& section);
    // Name -> section (empty: do not import); the upper row of a name wins.
    std::map<std::string, OvnSectionPtr> assignments() const;

    ListView* listView() const { return m_view; }
    boost::shared_ptr<ListQtModel> listModel() const { return m_model; }
    PopupMenu* sectionMenu() const { return m_menu; }

private:
    OvWizardDataPtr m_data;
    boost::shared_ptr<ListQtModel> m_model;
    ListView* m_view;
    PopupMenu* m_menu;
};
