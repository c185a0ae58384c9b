// The base of the strategy editor's sections. A section is one page of the
// editor; the header shows it as a tile (two end tiles for the
// input/output section) with its icon and title.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <string>

class StrategyEditorModel;
class StrategyEditorWidget;

class StrategyEditorSection : public QWidget
{
    Q_OBJECT
public:
    // Takes the editor's model; the section stack becomes the parent.
    explicit StrategyEditorSection(StrategyEditorWidget* editor);
    ~StrategyEditorSection() override;

    boost::shared_ptr<StrategyEditorModel> model() const { return m_model; }

    // Shown as the two end tiles "INPUT" and "OUTPUT".
    virtual bool isInputOutput() const;
    virtual QPixmap sectionIcon() const;
    // A translation key: translated for the tile, untranslated in its name.
    virtual std::string sectionTitle() const;
    // Reads the strategy and the read-only flag again; called each time the
    // section is shown, after editing starts and after a save or revert.
    virtual void refresh();
    // Asked before another section is shown; false keeps this one.
    virtual bool canLeave();

private:
    boost::shared_ptr<StrategyEditorModel> m_model;
};
