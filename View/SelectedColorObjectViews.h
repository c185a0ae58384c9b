// Views of one colour object: the abstract single-object view, the base of
// the views in the main window's selected-object area (it follows the shown
// object's changes), the ready-made view with title, exchangeable details
// and description editor, and its default details form.
#pragma once

#include "AppServices/Signals.h"

#include <QWidget>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class ColorObjectDescriptionEditor;
class ColorObjectModel;
class ElidingLabel;
class LineWidget;
class ResizingStackedLayout;
class SelectedColorObjectView;

class SingleColorObjectView : public QWidget
{
    Q_OBJECT
public:
    explicit SingleColorObjectView(QWidget* parent);
    ~SingleColorObjectView() override;

    virtual void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) = 0;
    virtual void clear() = 0;
};

// What a selected-object view needs of the area it lives in: the area adds
// the view to its stack and passes the view's edited signal on.
class SelectedColorObjectViewRegistry
{
public:
    virtual ~SelectedColorObjectViewRegistry();
    virtual void registerView(SelectedColorObjectView* view) = 0;
};

class SelectedColorObjectView : public SingleColorObjectView
{
    Q_OBJECT
public:
    // Emitted by subclasses when the user changed the shown object here.
    boost::signals2::signal<void()> edited;

    // With registerInArea the parent is the selected-object area (a
    // SelectedColorObjectViewRegistry), and the view registers there.
    SelectedColorObjectView(QWidget* parent, bool registerInArea);
    ~SelectedColorObjectView() override;

    // Shows the object and follows its changes; null clears the view.
    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) override;
    void clear() override;

    boost::shared_ptr<ColorObjectModel> colorObject() const { return m_object; }
    void refresh();
    void onColorObjectChanged(const ColorObjectModel& object);

protected:
    virtual void displayColorObject(const boost::shared_ptr<ColorObjectModel>& object) = 0;
    virtual void clearDisplay() = 0;

    // For writes the view makes itself and must not rebuild on.
    boost::signals2::connection& changeConnection() { return m_changeConnection; }

private:
    boost::shared_ptr<ColorObjectModel> m_object;
    boost::signals2::connection m_changeConnection;
};

class DefaultSelectedColorObjectView : public SelectedColorObjectView
{
    Q_OBJECT
public:
    DefaultSelectedColorObjectView(QWidget* parent, bool registerInArea);
    ~DefaultSelectedColorObjectView() override;

    // Takes ownership; the widget stays empty until the next object shows.
    void setDetailsWidget(SingleColorObjectView* widget);
    SingleColorObjectView* detailsWidget() const { return m_detailsWidget; }
    ColorObjectDescriptionEditor* descriptionEditor() const { return m_descriptionEditor; }
    ElidingLabel* titleLabel() const { return m_titleLabel; }
    boost::shared_ptr<ColorObjectModel> displayedObject() const { return m_displayedObject; }

protected:
    void displayColorObject(const boost::shared_ptr<ColorObjectModel>& object) override;
    void clearDisplay() override;

private:
    void saveDescription();
    void restoreDescription();

    LineWidget* m_topLine;
    ElidingLabel* m_titleLabel;
    LineWidget* m_middleLine;
    ResizingStackedLayout* m_detailsStack;
    SingleColorObjectView* m_detailsWidget;
    LineWidget* m_lowerLine;
    ElidingLabel* m_descriptionLabel;
    ColorObjectDescriptionEditor* m_descriptionEditor;
    boost::shared_ptr<ColorObjectModel> m_displayedObject;
    // Ended before the widgets go: deleting a focused field reports a
    // focus loss, which must not reach a view that is being destroyed.
    boost::signals2::scoped_connection m_saveConnection;
    boost::signals2::scoped_connection m_finishConnection;
};

class DefaultColorObjectDetailsView : public SingleColorObjectView
{
    Q_OBJECT
public:
    explicit DefaultColorObjectDetailsView(QWidget* parent);
    ~DefaultColorObjectDetailsView() override;

    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) override;
    void clear() override;

    // The value labels: name, type, date modified, keywords.
    ElidingLabel* valueLabel(int row) const;

private:
    ElidingLabel* m_name;
    ElidingLabel* m_type;
    ElidingLabel* m_modified;
    ElidingLabel* m_keywords;
};
