// Views of one colour object: the abstract single-object view, the base of
// the views in the main window's selected-object area (it follows the shown
// object's changes), the ready-made view with title, exchangeable details
// and description editor, its default details form, and the caption and
// value rows every details form of the area is made of.
#pragma once

#include "AppServices/Signals.h"

#include <QFormLayout>
#include <QString>
#include <QWidget>

#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

class ColorObjectDescriptionEditor;
class ColorObjectModel;
class ElidingLabel;
class LineWidget;
class QLabel;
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

// Makes a form that wraps long rows wrap exactly the rows whose value does
// not fit beside the column of all its captions. The form measures a row by
// its own caption and without the gap after it, though the value then starts
// after the widest caption and the gap, so that a value that fits beside a
// short caption was cut there. Every caption takes the widest one's width
// and the gap (the form's horizontal spacing, which becomes 0). Call it once
// the captions are in.
void alignCaptionColumn(QFormLayout* form);

// The rows of a details form in the narrow selected-object area: a bold
// caption beside its value. A caption wider than its share of the row at
// the navigator's width has a line of its own above its value, so that it
// shows whole and the other rows keep their values' room beside narrower
// captions.
class DetailsFormLayout : public QFormLayout
{
public:
    // The share of the row, in percent, a caption beside its value may take.
    static constexpr int kCaptionShare = 40;
    // The selected-object view's margins left and right of its details.
    static constexpr int kViewMargin = 10;

    explicit DetailsFormLayout(QWidget* parent);
    ~DetailsFormLayout() override;

    // The caption's label, owned by the form's widget; an empty caption
    // gives an empty label.
    QLabel* addDetailsRow(const QString& caption, QWidget* value);
    QLabel* addDetailsRow(const QString& caption, QLayout* value);
    // The caption labels in the order of their rows, and whether one has a
    // line of its own.
    const std::vector<QLabel*>& captionLabels() const { return m_labels; }
    bool isCaptionAbove(const QLabel* caption) const;
    // The widest caption that stays beside its value in a row of the width.
    static int captionShare(int rowWidth, int spacing);

private:
    template <class Value>
    QLabel* addCaptionedRow(const QString& caption, Value* value);
    QLabel* newCaption(const QString& caption);
    bool placeAbove(const QLabel* caption) const;

    std::vector<QLabel*> m_labels;
    std::vector<const QLabel*> m_above;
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
