// The widgets of a main window's tool bar: the search field that filters
// the active explorer, the view-type buttons that mirror and drive the
// library's view-type model, and the strip that holds both with the
// warehouse button.
#pragma once

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class PseudoSegmentedButton;
class QLabel;
class ResizingStackedLayout;
class SearchWidget;
class SegmentedButton;
class ViewTypeSelectorModel;

class ToolBarSearchWidget : public QWidget
{
    Q_OBJECT
public:
    // Always this wide, so that the tool bar does not move when it fills.
    static constexpr int kWidth = 160;

    explicit ToolBarSearchWidget(QWidget* parent);
    ~ToolBarSearchWidget() override;

    SearchWidget* searchWidget() const { return m_searchWidget; }

private:
    SearchWidget* m_searchWidget;
    QLabel* m_spacer;
};

class ToolBarViewWidget : public QWidget
{
    Q_OBJECT
public:
    ToolBarViewWidget(QWidget* parent, const boost::shared_ptr<ViewTypeSelectorModel>& model);
    ~ToolBarViewWidget() override;

    // With the ink-book page segment, and without it.
    SegmentedButton* fourSegmentButton() const { return m_fourSegments; }
    SegmentedButton* threeSegmentButton() const { return m_threeSegments; }
    // The button on show.
    SegmentedButton* currentButton() const;

private:
    SegmentedButton* makeButton(bool withPage);
    void onChosen(int type);
    void onOffered(int type, bool available);

    ResizingStackedLayout* m_stack;
    SegmentedButton* m_fourSegments;
    SegmentedButton* m_threeSegments;
    boost::shared_ptr<ViewTypeSelectorModel> m_model;
    boost::signals2::scoped_connection m_fourClicked;
    boost::signals2::scoped_connection m_threeClicked;
    boost::signals2::scoped_connection m_chosenConnection;
    boost::signals2::scoped_connection m_offeredConnection;
};

class MainWindowToolBarWidget : public QWidget
{
    Q_OBJECT
public:
    MainWindowToolBarWidget(QWidget* parent, const boost::shared_ptr<ViewTypeSelectorModel>& model);
    ~MainWindowToolBarWidget() override;

    ToolBarViewWidget* viewWidget() const { return m_viewWidget; }
    ToolBarSearchWidget* searchWidget() const { return m_searchWidget; }
    PseudoSegmentedButton* warehouseButton() const { return m_warehouseButton; }

private:
    ToolBarViewWidget* m_viewWidget;
    ToolBarSearchWidget* m_searchWidget;
    PseudoSegmentedButton* m_warehouseButton;
};
