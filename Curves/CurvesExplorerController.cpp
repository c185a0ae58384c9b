// Curves explorer: its list, columns and remembered column widths.
#include "Curves/CurvesExplorerController.h"

#include "Controller/ContextArea.h"
#include "Controller/ExplorerListViews.h"
#include "Models/ColorObjectDatabaseModel.h"
#include "Models/CurvesModel.h"
#include "Models/LibrarySelectionModels.h"
#include "View/ColorObjectListColumns.h"
#include "View/ColorObjectListView.h"
#include "View/ColumnWidthRememberer.h"
#include "View/LibrarySectionLists.h"
#include "View/TranslatedTexts.h"

#include <vector>

// Root key of the view type, handed to the base constructor. The widths key below is a prefix:
// each column's identifier is appended to it, as in "Curves/ListView/ColumnWidths/DateModified".
const char* const CurvesExplorerController::kViewTypeKey = "Curves/ViewType";
const char* const CurvesExplorerController::kListColumnWidthsKey = "Curves/ListView/ColumnWidths";

CurvesExplorerController::CurvesExplorerController(Controller* parent) : ExplorerController(parent, kViewTypeKey) {}

CurvesExplorerController::~CurvesExplorerController() = default;

void CurvesExplorerController::initialize()
{
    ExplorerController::initialize();
    // The model has to exist before the view that displays it. It starts without a parent model,
    // and showListView supplies one.
    m_listModel.reset(new ColorObjectListQtModel(0));
    // Column order is name 0, date 1, keywords 2. Changing an identifier orphans the width stored
    // under it.
    const std::vector<ColumnDelegatePtr> columns = {
        makeExplorerNameColumn("DOT GAIN CURVE NAME"),
        withIdentifier(createDateModifiedColumnDelegate(), "DateModified"),
        withIdentifier(createKeywordsColumnDelegate(), "Keywords"),
    };
    // m_listWidths is still empty here and is filled by this call, under the key passed beside it.
    m_listView = makeExplorerListView(this, m_listModel, QStringLiteral("CURVES EXPLORER LIST VIEW"), columns,
                                      kListColumnWidthsKey, m_listWidths);
    contextArea()->addWidget(m_listView);
}

std::string CurvesExplorerController::title() const { return translateToQString("ALL DOT GAIN CURVES").toStdString(); }

void CurvesExplorerController::saveSettings()
{
    ExplorerController::saveSettings();
    // The rememberer is null until initialize has run, and then only the base settings are saved.
    if (m_listWidths)
        m_listWidths->save();
}

void CurvesExplorerController::restoreSettings()
{
    ExplorerController::restoreSettings();
    if (m_listWidths)
        m_listWidths->restore();
}

int CurvesExplorerController::librarySection() const { return CurvesSection; }

bool CurvesExplorerController::isViewTypeSupported(ViewType type) const { return type == ViewType::List; }

// The curves are read the first time the list is shown, not when the
// window opens.
void CurvesExplorerController::showListView()
{
    // Before initialize there is no view. The test also covers m_listModel, which the same method
    // creates and which is dereferenced next.
    if (!m_listView)
        return;
    // The parent is set once and later shows reuse it. If no database exists yet, the list is
    // shown empty and the next show tries again.
    if (!m_listModel->parentModel())
        if (const ColorObjectDatabaseModelPtr& database = colorObjectDatabaseModel())
            m_listModel->setParentModel(database->curves());
    showExplorerListView(this, m_listView);
}
