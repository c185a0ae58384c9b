// The strip across the top of the strategy editor: one tile per section
// (the input/output section as the two end tiles INPUT and OUTPUT), joined
// by arrows or a plus sign. A click on a tile selects its section.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <vector>

class StrategyEditorSection;
class StrategyModel;

class StrategyEditorHeaderItem : public QWidget
{
    Q_OBJECT
public:
    enum Position {
        LeftEnd = 0,
        Middle = 1,
        RightEnd = 2,
    };

    // A middle tile: the section's icon and title.
    StrategyEditorHeaderItem(QWidget* parent, StrategyEditorSection* section);
    // An end tile: the caption on the background.
    StrategyEditorHeaderItem(QWidget* parent, StrategyEditorSection* section, const QString& caption,
                             Position position);
    ~StrategyEditorHeaderItem() override;

    StrategyEditorSection* section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { m_selected = selected; }
    QString caption() const { return m_caption; }
    Position position() const { return m_position; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected = false;
    StrategyEditorSection* m_section;
    QString m_caption;
    Position m_position;
};

class StrategyEditorHeaderJoiner : public QWidget
{
public:
    enum Kind {
        Arrow = 0,
        Plus = 1,
    };
    // Another kind takes its place but draws nothing.
    StrategyEditorHeaderJoiner(QWidget* parent, int kind);
    ~StrategyEditorHeaderJoiner() override;

    int kind() const { return m_kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_kind;
    QPixmap m_image;
};

class StrategyEditorHeaderWidget : public QWidget
{
    Q_OBJECT
public:
    StrategyEditorHeaderWidget(QWidget* parent, const boost::shared_ptr<StrategyModel>& strategy);
    ~StrategyEditorHeaderWidget() override;

    // The section's tiles, then a joiner of the kind after them. A second
    // input/output section adds nothing.
    void addSection(StrategyEditorSection* section, int joinerKind);
    // Selects the section's tile as a click would.
    void setCurrentSection(StrategyEditorSection* section);

    StrategyEditorHeaderItem* inputItem() const { return m_inputItem; }
    StrategyEditorHeaderItem* outputItem() const { return m_outputItem; }
    const std::vector<StrategyEditorHeaderItem*>& items() const { return m_items; }
    const std::vector<StrategyEditorHeaderJoiner*>& joiners() const { return m_joiners; }
    QWidget* canvas() const { return m_canvas; }

Q_SIGNALS:
    void sectionSelected(StrategyEditorSection* section);

private:
    void connectItem(StrategyEditorHeaderItem* item);
    void onItemClicked(StrategyEditorHeaderItem* item);
    void layoutItems();

    boost::shared_ptr<StrategyModel> m_strategy;
    QWidget* m_canvas;
    StrategyEditorHeaderItem* m_inputItem = nullptr;
    std::vector<StrategyEditorHeaderItem*> m_items;
    std::vector<StrategyEditorHeaderJoiner*> m_joiners;
    StrategyEditorHeaderItem* m_outputItem = nullptr;
};
