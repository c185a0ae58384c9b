// The bars of the explorer of one ink book: the tool bar with the two add
// actions on the left and the gamut, compare and print buttons on the
// right; the title bar with the zoom slider, the page spinner and the ink
// count; and the page spinner that shows and steps the current page.
#pragma once

#include "View/ContextTitleBar.h"
#include "View/ContextToolBar.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class Actions;
class InkBookCurrentPageModel;
class InkBookModel;
class QLabel;
class QPushButton;
class RangeValueModel;
class ScaleSlider;

class InkBookToolBar : public ContextToolBar
{
public:
    // The actions are the window's table, where the explorer and the
    // library controller have registered them.
    InkBookToolBar(QWidget* parent, Actions& actions);
    ~InkBookToolBar() override;

    QWidget* gamutButton() const { return m_gamutButton; }
    QWidget* compareButton() const { return m_compareButton; }
    QWidget* printButton() const { return m_printButton; }

private:
    QWidget* m_gamutButton;
    QWidget* m_compareButton;
    QWidget* m_printButton;
};

class InkBookPageSpinner : public QWidget
{
public:
    InkBookPageSpinner(QWidget* parent, const boost::shared_ptr<InkBookCurrentPageModel>& pageModel);
    ~InkBookPageSpinner() override;

    void setPageModel(const boost::shared_ptr<InkBookCurrentPageModel>& pageModel);
    boost::shared_ptr<InkBookCurrentPageModel> pageModel() const { return m_pageModel; }

    QPushButton* previousButton() const { return m_previousButton; }
    QPushButton* nextButton() const { return m_nextButton; }
    QLabel* pageLabel() const { return m_pageLabel; }

private:
    void updateText();
    void step(int delta);

    boost::shared_ptr<InkBookCurrentPageModel> m_pageModel;
    boost::signals2::scoped_connection m_pageConnection;
    QLabel* m_titleLabel;
    QPushButton* m_previousButton;
    QLabel* m_pageLabel;
    QPushButton* m_nextButton;
};

class InkBookTitleBar : public ContextTitleBar
{
public:
    // zoomModel sizes the icons of the explorer's icon view; pageModel is the
    // explorer's current page, shared with its pages view.
    InkBookTitleBar(QWidget* parent, const boost::shared_ptr<RangeValueModel>& zoomModel,
                    const boost::shared_ptr<InkBookCurrentPageModel>& pageModel);
    ~InkBookTitleBar() override;

    void setInkBook(const boost::shared_ptr<InkBookModel>& book,
                    const boost::shared_ptr<InkBookCurrentPageModel>& pageModel);
    void setSliderVisible(bool visible);
    void setSpinnerVisible(bool visible);

    QLabel* countLabel() const { return m_countLabel; }
    InkBookPageSpinner* spinner() const { return m_spinner; }
    ScaleSlider* slider() const { return m_slider; }

private:
    void updateCount();

    boost::shared_ptr<InkBookModel> m_book;
    boost::signals2::scoped_connection m_insertedConnection;
    boost::signals2::scoped_connection m_removedConnection;
    QLabel* m_countLabel;
    InkBookPageSpinner* m_spinner;
    ScaleSlider* m_slider;
};
