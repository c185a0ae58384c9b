// The edit session's model and the base of the editor sections.
#include "Strategies/StrategyEditorModel.h"
#include "Strategies/StrategyEditorSection.h"
#include "Strategies/StrategyEditorWidget.h"

#include "Models/ContextContents.h"
#include "Models/StrategyModel.h"

StrategyEditorModel::StrategyEditorModel(const boost::shared_ptr<StrategyModel>& strategy,
                                         const boost::shared_ptr<ColorObjectContextModel>& contextModel)
    : m_strategy(strategy), m_contextModel(contextModel)
{}

StrategyEditorModel::~StrategyEditorModel() = default;

void StrategyEditorModel::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    modifiedChanged(modified);
}

void StrategyEditorModel::setReadOnly(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    readOnlyChanged(readOnly);
}

StrategyEditorSection::StrategyEditorSection(StrategyEditorWidget* editor) : m_model(editor->model()) {}

StrategyEditorSection::~StrategyEditorSection() = default;

bool StrategyEditorSection::isInputOutput() const { return false; }

QPixmap StrategyEditorSection::sectionIcon() const { return QPixmap(); }

std::string StrategyEditorSection::sectionTitle() const { return std::string(); }

void StrategyEditorSection::refresh() {}

bool StrategyEditorSection::canLeave() { return true; }
