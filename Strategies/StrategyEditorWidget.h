// The strategy editor: the header strip over a stack of the five sections
// (input/output, map inks, simulate dot gain, convert process inks,
// convert spot colours), with the save on a worker thread and the revert.
#pragma once

#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <vector>

class ColorObjectContextModel;
class QScrollArea;
class ResizingStackedWidget;
class SEConvertCMYKSection;
class SEConvertSpotColorsSection;
class SEInputOutputSection;
class StrategyEditorHeaderWidget;
class StrategyEditorModel;
class StrategyEditorSection;
class StrategyModel;

class StrategyEditorWidget : public QWidget
{
public:
    StrategyEditorWidget(QWidget* parent, const boost::shared_ptr<ColorObjectContextModel>& contextModel,
                         const boost::shared_ptr<StrategyModel>& strategy);
    ~StrategyEditorWidget() override;

    boost::shared_ptr<StrategyEditorModel> model() const { return m_model; }
    bool isModified() const;
    // Null when the stack has no page.
    StrategyEditorSection* currentSection() const;
    const std::vector<StrategyEditorSection*>& sections() const { return m_sections; }
    StrategyEditorHeaderWidget* header() const { return m_header; }

    // Makes the session editable and refreshes the current section.
    void startEditing();
    // Writes the strategy when it was modified, then makes the session
    // read-only; false, with the session as it was, when the save was
    // refused, failed or cancelled.
    bool save();
    // Reloads the strategy from its file; the session stays editable.
    void revert();

    // Shows the section unless the current one refuses to be left.
    void showSection(StrategyEditorSection* section);
    void onSectionSelected(StrategyEditorSection* section);

private:
    void addSection(StrategyEditorSection* section, int joinerKind);
    void clearContextContents();
    bool refusesMissingInks();

    SEInputOutputSection* m_inputOutputSection;
    SEConvertSpotColorsSection* m_convertSpotColorsSection;
    SEConvertCMYKSection* m_convertProcessInksSection;
    boost::shared_ptr<StrategyEditorModel> m_model;
    std::vector<StrategyEditorSection*> m_sections;
    QScrollArea* m_headerScrollArea;
    StrategyEditorHeaderWidget* m_header;
    QScrollArea* m_sectionsScrollArea;
    ResizingStackedWidget* m_sectionStack;
};
