// The tool bar a context shows in the tool band of the context area: no
// border, text under 32-pixel icons. Explorers and editors derive theirs.
#pragma once

#include <QToolBar>

class ContextToolBar : public QToolBar
{
    Q_OBJECT
public:
    explicit ContextToolBar(QWidget* parent);
    ~ContextToolBar() override;

    // An expanding spring, so that what is added after it sits on the right.
    void addSpring();
};
