// An editor frame over a strategy written for the test, shown on one of its
// sections, and reading and selecting the rows of a section's list.
#pragma once

#include "Strategies/StrategyEditorWidget.h"
#include "Strategies/tests/StrategiesFixture.h"

#include "Models/ContextContents.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace StrategiesTest {

class SectionEditorTest : public StrategiesTest
{
protected:
    // A spot strategy to the destination with extra file lines, editing
    // unless asked, on the section of the given index.
    void openEditor(const std::string& destination, const std::string& text, bool editing, int sectionIndex)
    {
        const StrategyModelPtr strategy = addStrategy("Edited " + std::to_string(++m_strategies),
                                                      "type=2\nsource=\ndestination=" + destination + "\n" + text);
        ASSERT_TRUE(strategy);
        m_editor.reset(new StrategyEditorWidget(nullptr, m_contextModel, strategy));
        if (editing)
            m_editor->startEditing();
        m_editor->onSectionSelected(m_editor->sections()[std::size_t(sectionIndex)]);
    }

    boost::shared_ptr<ColorObjectContextModel> m_contextModel{new ColorObjectContextModel};
    std::unique_ptr<StrategyEditorWidget> m_editor;
    int m_strategies = 0;
};

// The rows as a view shows them, each "cell|cell|...".
inline std::vector<std::string> shownRows(const QAbstractItemModel* shown, int columns)
{
    std::vector<std::string> rows;
    for (int row = 0; row < shown->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << shown->index(row, column).data().toString();
        rows.push_back(cells.join(QLatin1Char('|')).toStdString());
    }
    return rows;
}

inline void selectShownRows(QAbstractItemView* view, std::initializer_list<int> rows)
{
    view->selectionModel()->clearSelection();
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace StrategiesTest
