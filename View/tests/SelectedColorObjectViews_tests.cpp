/*
 * Checks the description editor, the view of the selected colour object that contains it, and the
 * form layouts that place captions beside or above their values. The editor reports saving and
 * leaving through two signals; the view answers them by storing the text or restoring it, and
 * follows the change signal of the object it shows. Helpers stand in for the user by sending focus
 * events and inserting text, while counting widgets record what the view passes on. Tests that
 * read back stored data keep an OpenBridge alive for their whole length. The layout tests measure
 * real fonts and geometry, so they show the widgets and process events before they compare.
 */
#include "View/ColorObjectDescriptionEditor.h"
#include "View/SelectedColorObjectViews.h"

#include "ColorObjectTestModels.h"

#include "View/TranslatedTexts.h"
#include "View/ViewHelpers.h"
#include "View/ViewMetrics.h"

#include "AppServices/tests/EventLoop.h"
#include "Models/tests/ModelTestSupport.h"
#include "Widgets/Labels.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <vector>

namespace {

using RowTest::KindObject;

// Delivers the event straight to the widget's handlers, at once and without a visible or active
// window. The application's real focus does not move, so hasFocus() and focusWidget() do not
// change; tests that need those set the focus properly.
void focusIn(QWidget* w)
{
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(w, &event);
}

void focusOut(QWidget* w)
{
    QFocusEvent event(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(w, &event);
}

// The editor with counters on its two signals.
struct EditorProbe
{
    ColorObjectDescriptionEditor editor{nullptr};
    int saves = 0;
    int finishes = 0;
    EditorProbe()
    {
        // The slots capture the address of this probe, which is sound because the editor is a
        // member and its signals go away together with the counters.
        editor.saveRequested.connect([this] { ++saves; });
        editor.editingFinished.connect([this] { ++finishes; });
    }
    QPlainTextEdit* field() const { return editor.textField(); }
    bool buttonShown() const { return !editor.saveButton()->isHidden(); }
    void type(const QString& text)
    {
        // Text goes in at the end through the document and not through key events, so it also
        // changes a read-only field. That lets a test tell a missing button from missing input.
        field()->moveCursor(QTextCursor::End);
        field()->insertPlainText(text);
    }
};

boost::shared_ptr<KindObject> profile(const std::string& name)
{
    return boost::shared_ptr<KindObject>(new KindObject(name, RowTest::IccProfile, "OUTPUT PROFILE"));
}

// A details widget that counts what it is told.
class CountingDetails : public SingleColorObjectView
{
public:
    // Both overrides leave out the base class, so the widget displays nothing and only records.
    // Objects and clears are kept apart: a clear adds no entry to the list of shown objects.
    explicit CountingDetails(QWidget* parent = nullptr) : SingleColorObjectView(parent) {}
    void setColorObject(const boost::shared_ptr<ColorObjectModel>& object) override { shown.push_back(object); }
    void clear() override { ++clears; }
    std::vector<boost::shared_ptr<ColorObjectModel>> shown;
    int clears = 0;
};

// A parent that is both a widget and a registry, which is the combination a view looks for when it
// is asked to register itself. It stores plain pointers and owns the views only as their parent
// widget.
class Area : public QWidget, public SelectedColorObjectViewRegistry
{
public:
    void registerView(SelectedColorObjectView* view) override { registered.push_back(view); }
    std::vector<SelectedColorObjectView*> registered;
};

QStringList detailTexts(const DefaultSelectedColorObjectView& view)
{
    // Reads the four value rows in the order name, kind, date and keywords. With a details widget
    // of another type the list holds four question marks, so a comparison fails readably instead
    // of following a null pointer.
    auto* details = dynamic_cast<DefaultColorObjectDetailsView*>(view.detailsWidget());
    QStringList texts;
    for (int row = 0; row < 4; ++row)
        texts << (details ? details->valueLabel(row)->text() : QStringLiteral("?"));
    return texts;
}

} // namespace

// Description editor

TEST(ColorObjectDescriptionEditor, StartsWithHiddenButtonAndAsksForSixtyPixels)
{
    EditorProbe p;
    EXPECT_FALSE(p.buttonShown());
    EXPECT_EQ(p.editor.saveButton()->objectName(), QString("SAVE DESCRIPTION"));
    EXPECT_EQ(p.editor.saveButton()->text(), translateToQString("SAVE DESCRIPTION"));
    EXPECT_EQ(p.editor.saveButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(p.editor.saveButton()->height(), 20);
    EXPECT_EQ(p.editor.textField()->frameStyle(), 0);
    EXPECT_EQ(p.editor.sizeHint().height(), 60);
    // Forty line breaks would ask for far more height if the hint followed the content. It must
    // stay at 60 so that a long description scrolls and does not push the layout apart.
    p.editor.setText(QString(40, QChar('\n')));
    EXPECT_EQ(p.editor.sizeHint().height(), 60);
}

// The button needs both conditions, focus and a writable field. The first half changes text
// without focus; the second half gives focus but makes the field read-only.
TEST(ColorObjectDescriptionEditor, TextChangesWithoutFocusOrInReadOnlyFieldShowNoButton)
{
    EditorProbe p;
    p.editor.setText("by program");
    p.type(" and typed without focus");
    EXPECT_FALSE(p.buttonShown());
    EXPECT_EQ(p.editor.text(), QString("by program and typed without focus"));

    p.editor.setReadOnly(true);
    focusIn(p.field());
    p.type("x");
    EXPECT_FALSE(p.buttonShown());
    EXPECT_TRUE(p.field()->isReadOnly());
}

// Tab leaves the field, and a read-only field is no Tab stop of its own.
TEST(ColorObjectDescriptionEditor, TabLeavesTheFieldAndSkipsItWhenReadOnly)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Qt's Tab order follows the order in which the widgets are created, so before, editor and
    // after must be made in this sequence whatever the layout does.
    auto* before = new QLineEdit(&window);
    auto* editor = new ColorObjectDescriptionEditor(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(editor);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    // Keyboard focus moves only inside the active window, and activation may arrive later from the
    // window system, so the test waits for it before it sends keys.
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor->textField());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    // A text field that takes Tab as input would hold a tab character here, even if the focus had
    // moved on by other means.
    EXPECT_FALSE(editor->textField()->toPlainText().contains('\t'));

    editor->setReadOnly(true);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    // Making the field writable again must also make it a Tab stop again, so the change of focus
    // policy has to be undone and not just applied once.
    editor->setReadOnly(false);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), editor->textField());
}

TEST(ColorObjectDescriptionEditor, SaveEmitsOnceHidesButtonAndTypingShowsItAgain)
{
    EditorProbe p;
    focusIn(p.field());
    p.type("a");
    EXPECT_TRUE(p.buttonShown());
    // Saving is not leaving: the click raises the save count but not the finish count, and the
    // field still counts as focused, which is why the next typed letter brings the button back.
    p.editor.saveButton()->click();
    EXPECT_EQ(p.saves, 1);
    EXPECT_EQ(p.finishes, 0);
    EXPECT_FALSE(p.buttonShown());
    p.type("b");
    EXPECT_TRUE(p.buttonShown());
    // The field was writable already, so this call changes no state, yet it must still hide the
    // button.
    p.editor.setReadOnly(false);
    EXPECT_FALSE(p.buttonShown()); // setReadOnly always hides it
}

TEST(ColorObjectDescriptionEditor, LeavingTheFieldHidesTheButtonAndOnlyFinishes)
{
    EditorProbe p;
    focusIn(p.field());
    p.type("draft");
    focusOut(p.field());
    EXPECT_FALSE(p.buttonShown());
    // Leaving reports only that editing ended. The editor itself neither saves nor reverts the
    // draft; that decision belongs to whoever listens to the signal.
    EXPECT_EQ(p.finishes, 1);
    EXPECT_EQ(p.saves, 0);
    // After the focus left, programmatic or stray changes show nothing.
    p.type("more");
    EXPECT_FALSE(p.buttonShown());
}

// Selected-object views

TEST(SelectedColorObjectView, NullObjectOnEmptyViewLeavesItClearedAndReadOnly)
{
    DefaultSelectedColorObjectView view(nullptr, false);
    view.setColorObject(nullptr);
    EXPECT_EQ(detailTexts(view), QStringList({"", "", "", ""}));
    // An empty view must not accept a description, as there would be no object to store it in.
    EXPECT_TRUE(view.descriptionEditor()->textField()->isReadOnly());
    EXPECT_TRUE(view.descriptionEditor()->text().isEmpty());
    EXPECT_FALSE(view.colorObject());
    EXPECT_FALSE(view.displayedObject());
}

TEST(SelectedColorObjectView, ShowsNameKindDateKeywordsAndDescription)
{
    // Declared first so that it is destroyed last, after the view and the object that use the
    // database.
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const auto o = profile("Coated");
    Keywords::ObjectMetaData record;
    record.setKeywords({"proof", "gloss"});
    record.setDescription("for the press room");
    const Keywords::DateTime modified(2021, 5, 4, 3725);
    record.setModificationDate(modified);
    // Zero means success. The record is stored before the view gets the object, so the view has to
    // read it from storage and needs no change signal to show it.
    ASSERT_EQ(o->storeKeywordsAndCollections(record, false), 0);

    DefaultSelectedColorObjectView view(nullptr, false);
    view.setColorObject(o);
    // The keywords were set as proof, gloss and are shown as gloss, proof, so the view lists them
    // in sorted order. The date is formatted by the same helper, which keeps the test independent
    // of the locale's date format.
    EXPECT_EQ(detailTexts(view),
              QStringList({"Coated", "OUTPUT PROFILE", formatRecordDateTime(modified, true, 0), "gloss, proof"}));
    EXPECT_EQ(view.descriptionEditor()->text(), QString("for the press room"));
    EXPECT_FALSE(view.descriptionEditor()->textField()->isReadOnly());
    EXPECT_EQ(view.colorObject(), o);
    EXPECT_EQ(view.displayedObject(), o);

    view.setColorObject(nullptr);
    EXPECT_EQ(detailTexts(view), QStringList({"", "", "", ""}));
    EXPECT_TRUE(view.descriptionEditor()->textField()->isReadOnly());
    EXPECT_TRUE(view.descriptionEditor()->text().isEmpty());
    EXPECT_FALSE(view.colorObject());
}

// Counts how often the details widget is handed an object: 1 for setting A, 2 after its change, 3
// after a refresh, 4 for setting B. A change of A then adds nothing, one of B makes 5, and after
// the clear the count stays at 5.
TEST(SelectedColorObjectView, FollowsChangesOfTheShownObjectUntilCleared)
{
    DefaultSelectedColorObjectView view(nullptr, false);
    auto* details = new CountingDetails;
    // The view becomes the parent of the widget and deletes it, so the test must not delete it.
    view.setDetailsWidget(details);
    const auto a = profile("A"), b = profile("B");
    view.setColorObject(a);
    ASSERT_EQ(details->shown.size(), 1u);
    a->notifyChanged();
    EXPECT_EQ(details->shown.size(), 2u);
    view.refresh();
    EXPECT_EQ(details->shown.size(), 3u);

    view.setColorObject(b); // a is no longer followed
    a->notifyChanged();
    EXPECT_EQ(details->shown.size(), 4u);
    EXPECT_EQ(details->shown.back(), b);
    b->notifyChanged();
    EXPECT_EQ(details->shown.size(), 5u);

    view.clear();
    EXPECT_EQ(details->clears, 1);
    view.refresh(); // a refresh of an empty view clears it again
    EXPECT_EQ(details->clears, 2);
    view.setColorObject(nullptr);
    // B was the last object shown, so a connection left over after clearing would raise the count
    // here.
    b->notifyChanged();
    EXPECT_EQ(details->shown.size(), 5u);
}

TEST(SelectedColorObjectView, SavingStoresTheDescriptionEmitsEditedAndDoesNotRebuild)
{
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const auto o = profile("Coated");
    DefaultSelectedColorObjectView view(nullptr, false);
    auto* details = new CountingDetails;
    view.setDetailsWidget(details);
    int edits = 0, changes = 0;
    view.edited.connect([&] { ++edits; });
    // A second listener on the same signal, to prove that the save is announced to others although
    // the view ignores its own announcement.
    o->changed.connect([&](const ColorObjectModel&) { ++changes; });
    view.setColorObject(o);
    ASSERT_EQ(details->shown.size(), 1u);

    ColorObjectDescriptionEditor* editor = view.descriptionEditor();
    focusIn(editor->textField());
    // The escapes are the two UTF-8 bytes of one letter. The n after them is no hexadecimal digit,
    // so it ends the escape, and the object must give back the same bytes after the way through
    // QString.
    editor->textField()->insertPlainText(QString::fromUtf8("gl\xC3\xA4nzend"));
    ASSERT_FALSE(editor->saveButton()->isHidden());
    editor->saveButton()->click();
    EXPECT_EQ(o->description(), "gl\xC3\xA4nzend");
    EXPECT_EQ(changes, 1);                // others hear the change
    EXPECT_EQ(details->shown.size(), 1u); // the view itself does not rebuild
    EXPECT_EQ(edits, 1);
    // Ignoring the change is limited to the save itself. If the view stayed deaf afterwards, the
    // count would remain at 1 instead of going to 2.
    o->notifyChanged(); // and follows later changes again
    EXPECT_EQ(details->shown.size(), 2u);
}

TEST(SelectedColorObjectView, SavingWithClosedDatabaseStillReportsTheEdit)
{
    DefaultSelectedColorObjectView view(nullptr, false);
    int edits = 0;
    view.edited.connect([&] { ++edits; });
    // Calling the signal emits it directly, without the button or focus, so only the view's
    // handler is tested.
    view.descriptionEditor()->saveRequested(); // nothing displayed: nothing happens
    EXPECT_EQ(edits, 0);
    view.setColorObject(profile("A"));
    // No OpenBridge exists in this test. Listeners are told about the edit all the same, so an
    // edit signal is no proof that the text was stored.
    view.descriptionEditor()->saveRequested();
    EXPECT_EQ(edits, 1);
}

TEST(SelectedColorObjectView, LeavingTheDescriptionWithoutSavingRestoresTheStoredText)
{
    ModelsTest::OpenBridge bridge;
    ASSERT_TRUE(bridge.ok);
    const auto o = profile("Coated");
    ASSERT_EQ(o->storeDescription("stored", false), 0);
    DefaultSelectedColorObjectView view(nullptr, false);
    view.setColorObject(o);
    ColorObjectDescriptionEditor* editor = view.descriptionEditor();
    focusIn(editor->textField());
    editor->textField()->insertPlainText("unsaved ");
    // Losing the focus makes the editor report the end of editing, and the view then reloads the
    // text from the object. Both the field and the object must hold the old text.
    focusOut(editor->textField());
    EXPECT_EQ(editor->text(), QString("stored"));
    EXPECT_EQ(o->description(), "stored");
}

TEST(SelectedColorObjectView, ReplacingTheDetailsWidget)
{
    DefaultSelectedColorObjectView view(nullptr, false);
    // A QPointer turns null when its widget is destroyed, which lets the test see the deletion
    // without touching a dangling pointer.
    QPointer<SingleColorObjectView> original = view.detailsWidget();
    view.setDetailsWidget(nullptr);
    // Passing null is ignored, and passing the present widget must leave it alone. Treating it as
    // a replacement would delete the very widget being installed.
    view.setDetailsWidget(original);
    EXPECT_EQ(view.detailsWidget(), original.data());

    view.setColorObject(profile("A"));
    auto* details = new CountingDetails;
    view.setDetailsWidget(details);
    // Checked without processing events in between, so the old widget has to be deleted at once
    // and not through deleteLater().
    EXPECT_TRUE(original.isNull()); // the old one is deleted
    EXPECT_EQ(details->parentWidget(), &view);
    // A widget installed while an object is shown stays empty until the next setColorObject(),
    // refresh or change, so callers normally install it first.
    EXPECT_TRUE(details->shown.empty()); // not told about the shown object
    EXPECT_EQ(details->clears, 0);
    const auto b = profile("B");
    view.setColorObject(b);
    ASSERT_EQ(details->shown.size(), 1u);
    EXPECT_EQ(details->shown[0], b);
}

// Registration takes both the flag and a parent that is a registry. With two views in the area and
// one flag set the count is 1, and the flagged view under a plain widget leaves it at 1.
TEST(SelectedColorObjectView, RegistersInTheAreaOnlyWhenAsked)
{
    Area area;
    auto* registered = new DefaultSelectedColorObjectView(&area, true);
    auto* unregistered = new DefaultSelectedColorObjectView(&area, false);
    ASSERT_EQ(area.registered.size(), 1u);
    EXPECT_EQ(area.registered[0], registered);
    (void)unregistered;
    QWidget plain; // a parent that is no area: nothing to register with
    new DefaultSelectedColorObjectView(&plain, true);
    EXPECT_EQ(area.registered.size(), 1u);
}

TEST(SelectedColorObjectView, TitleAndCaptions)
{
    DefaultSelectedColorObjectView view(nullptr, false);
    EXPECT_EQ(view.titleLabel()->text(), translateToQString("SELECTED ITEM"));
    EXPECT_TRUE(view.titleLabel()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(view.titleLabel()->autoFillBackground());
    EXPECT_TRUE(view.titleLabel()->font().bold());
    // The inactive colour group is read because the view is never shown or activated; the title
    // has to carry its gradient there too.
    const QGradient* g = view.titleLabel()->palette().brush(QPalette::Inactive, QPalette::Window).gradient();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->coordinateMode(), QGradient::ObjectBoundingMode);
    // QGradient has no virtual functions, so a dynamic cast is not possible. The cast relies on
    // the title brush being a linear gradient.
    const auto* linear = static_cast<const QLinearGradient*>(g);
    EXPECT_EQ(linear->start(), QPointF(0, 0));
    EXPECT_EQ(linear->finalStop(), QPointF(0, 1));
    // clang-format off
    const QGradientStops expected = {
        {0, QColor(Qt::white)}, {0.35, QColor(Qt::white)}, {0.5, QColor(239, 239, 239)},
        {0.75, QColor(237, 237, 237)}, {1, QColor(228, 228, 228)}};
    // clang-format on
    EXPECT_EQ(g->stops(), expected);

    QStringList captions;
    // Bold type is what separates captions from values among the labels, so a bold value would
    // turn up in this list and break the comparison.
    for (auto* label : view.detailsWidget()->findChildren<ElidingLabel*>())
        if (label->font().bold())
            captions << label->text();
    EXPECT_EQ(captions, QStringList({translateToQString("NAME (LOWERCASE)"), translateToQString("TYPE (LOWERCASE)"),
                                     translateToQString("DATE MODIFIED (LOWERCASE)"),
                                     translateToQString("KEYWORDS (LOWERCASE)")}));
    EXPECT_EQ(view.palette().color(view.backgroundRole()), QColor(Qt::white));
}

// A one-line label's text within the label's width.
::testing::AssertionResult showsWhole(const QLabel* label)
{
    // Compares the full text with the width inside the label's margins. A text of 70 pixels in a
    // room of 69 fails and reports both numbers. The answer means something only after the layout
    // has run, and an empty text always passes.
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    const int room = label->contentsRect().width();
    if (needed <= room)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << label->text().toStdString() << " needs " << needed << " px, has " << room;
}

// The rows of the selected-object area at the navigator's width (less the
// view's margins), with the captions and texts as the English catalogue
// has them: a caption wider than its share has a line of its own above its
// value, so that captions and values show whole and the rows stay one
// under the other.
TEST(DetailsFormLayout, CaptionsAndValuesShowWholeInTheNavigatorsWidth)
{
    const int navigator = ViewMetrics::navigatorWidth() - 2 * DetailsFormLayout::kViewMargin;
    // clang-format off
    const struct { const char* name; std::vector<const char*> captions; std::vector<const char*> values;
                   // States for each row whether the caption should stand above its value, in step
                   // with the two lists before it. All three lists of a case must have the same
                   // length, as they are read by one index.
                   std::vector<bool> above; } cases[] = {
        {"press configuration",
         {"press", "type", "inkset", "substrate", "print dimensions", "status", "profile"},
         {"Demo Press", "ws6600", "CMYK", "Demo Gloss", "330 x 480 mm", "Profile not set", "Offset CMYK"},
         {false, false, false, false, true, false, false}},
        {"ink limitation",
         {"name", "type", "created on", "date modified", "ink set", "keywords"},
         {"Demo Gloss 320", "Ink limitation set", "12/19/26", "12/19/26", "CMYK", ""},
         {false, false, true, true, false, false}},
    };
    // clang-format on
    for (const auto& c : cases) {
        QWidget holder;
        auto* form = new DetailsFormLayout(&holder);
        std::vector<QLabel*> values;
        for (std::size_t row = 0; row < c.captions.size(); ++row) {
            values.push_back(new QLabel(QString::fromUtf8(c.values[row]), &holder));
            QLabel* caption = form->addDetailsRow(QString::fromUtf8(c.captions[row]), values.back());
            EXPECT_TRUE(caption->font().bold()) << c.name;
            EXPECT_EQ(caption->text(), QString::fromUtf8(c.captions[row])) << c.name;
            // Asked before the holder is resized or shown, so the choice is made when the row is
            // added and cannot depend on the holder's later width.
            EXPECT_EQ(form->isCaptionAbove(caption), c.above[row]) << c.name << " " << c.captions[row];
        }
        ASSERT_EQ(form->captionLabels().size(), c.captions.size());
        // The height is taken from the hint after all rows exist, so the rows are not squeezed and
        // an overlap found below comes from the layout itself.
        holder.resize(navigator, holder.sizeHint().height());
        holder.show();
        QApplication::processEvents();
        std::vector<QWidget*> shown;
        for (std::size_t row = 0; row < c.captions.size(); ++row) {
            QLabel* caption = form->captionLabels()[row];
            EXPECT_TRUE(showsWhole(caption)) << c.name;
            EXPECT_TRUE(showsWhole(values[row])) << c.name;
            // A caption above its value starts the row; beside it, it shares it.
            if (c.above[row])
                EXPECT_LE(caption->geometry().bottom(), values[row]->geometry().top()) << c.name;
            else
                EXPECT_EQ(caption->geometry().top(), values[row]->geometry().top()) << c.name;
            shown.push_back(caption);
            shown.push_back(values[row]);
        }
        // Tests each pair once. The first case has 7 captions and 7 values, so 14 labels and 91
        // pairs. This is stricter than the row check above, which would let a caption's last pixel
        // line coincide with the value's first.
        for (std::size_t a = 0; a < shown.size(); ++a)
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry())) << c.name << " " << a << " " << b;
    }
    // The share: captions of up to 40 % of the row stay beside their values.
    EXPECT_EQ(DetailsFormLayout::captionShare(180, 6), 69);
    EXPECT_EQ(DetailsFormLayout::captionShare(6, 6), 0);
}

// The forms' own labels in the navigator's column, which does not grow with
// its rows: eliding values beside eliding captions. With every caption
// beside its value, "date modified" set the caption column and the kind
// "Ink limitation set" was elided.
TEST(DetailsFormLayout, ElidingValuesShowWholeInTheNavigatorsColumn)
{
    const int room = ViewMetrics::navigatorWidth() - 2 * DetailsFormLayout::kViewMargin;
    // clang-format off
    const std::vector<const char*> captions = {"name", "type", "created on", "date modified", "ink set", "keywords"};
    const std::vector<const char*> values = {"Demo Gloss 320", "Ink limitation set", "12/19/26", "12/19/26", "CMYK",
                                             "proof, daily"};
    // clang-format on
    QWidget column;
    // The fixed size keeps the column from widening to suit its content, so a row that needs more
    // room shows up as an elided text.
    column.setFixedSize(room, 300);
    auto* holder = new QWidget(&column);
    holder->setGeometry(0, 0, room, 300);
    auto* form = new DetailsFormLayout(holder);
    std::vector<ElidingLabel*> labels;
    for (std::size_t row = 0; row < captions.size(); ++row) {
        labels.push_back(newElidingLabelDefaultSize(holder, QString::fromUtf8(values[row])));
        QLabel* caption = form->addDetailsRow(QString::fromUtf8(captions[row]), labels.back());
        // With an eliding value the caption must be able to elide as well; a plain label would
        // insist on its full width and take it from the value.
        EXPECT_NE(dynamic_cast<ElidingLabel*>(caption), nullptr) << captions[row];
    }
    column.show();
    QApplication::processEvents();
    for (std::size_t row = 0; row < captions.size(); ++row) {
        EXPECT_TRUE(showsWhole(form->captionLabels()[row])) << captions[row];
        EXPECT_TRUE(showsWhole(labels[row])) << values[row];
        // A label can be wide enough for its text and still run past the edge of the holder, where
        // it would be cut off. The width check alone would miss that.
        EXPECT_LE(labels[row]->geometry().right(), holder->contentsRect().right()) << values[row];
    }
}

// The default details in the navigator's column: every value shows whole,
// beside its caption where the caption column leaves it the room, else on a
// line of its own below it. The rows are those the demo's profiles, device
// links and proofers show.
TEST(DefaultColorObjectDetailsView, ValuesShowWholeInTheNavigatorsWidth)
{
    const int room = ViewMetrics::navigatorWidth() - 2 * DetailsFormLayout::kViewMargin;
    // clang-format off
    const std::vector<std::vector<const char*>> objects = {
        {"Gloss Proof Paper", "Output Profile", "", ""},
        {"CMYKOGV_ZazuzirOdavez", "Press Profile", "", ""},
        {"Heavy Black", "Torvane device link", "", ""},
        {"Sim Proofer 24", "Proofer", "", "proof, daily"},
        {"Offset Simulation", "Digital Printing Color Strategy", "", ""},
    };
    // clang-format on
    for (const auto& values : objects) {
        // The navigator's column: as wide as it is, whatever the rows ask.
        QWidget column;
        // Narrow and fixed, so a long value such as the one in the second object has to be given
        // its own line and cannot widen the column.
        column.setFixedSize(room, 200);
        auto* details = new DefaultColorObjectDetailsView(&column);
        details->setGeometry(0, 0, room, 200);
        column.show();
        QApplication::processEvents();
        // The texts come after the layout was first made, as a selection
        // brings them.
        for (int row = 0; row < 4; ++row)
            details->valueLabel(row)->setText(QString::fromUtf8(values[static_cast<std::size_t>(row)]));
        QApplication::processEvents();
        for (int row = 0; row < 4; ++row) {
            const ElidingLabel* label = details->valueLabel(row);
            // An empty value needs no room, so there is nothing to measure for it.
            if (label->text().isEmpty())
                continue;
            EXPECT_TRUE(showsWhole(label)) << values[0] << ", row " << row;
            EXPECT_LE(label->geometry().right(), details->contentsRect().right()) << values[0] << ", row " << row;
        }
    }
}

// A form of captions and values in the navigator's column after
// alignCaptionColumn: a value just too wide for the room after the captions'
// column and the gap before it, though it would fit without the gap, goes
// below its caption; one that fits stays beside it. Both show whole.
TEST(DetailsCaptionColumn, AValueTooWideOnlyWithTheGapGoesBelowItsCaption)
{
    const int room = ViewMetrics::navigatorWidth() - 2 * DetailsFormLayout::kViewMargin;
    // Runs the same form twice, with texts that differ by a single letter, so the two results lie
    // on either side of the limit.
    for (const bool fits : {false, true}) {
        QWidget column;
        column.setFixedSize(room, 200);
        auto* holder = new QWidget(&column);
        holder->setGeometry(0, 0, room, 200);
        auto* form = new QFormLayout(holder);
        form->setContentsMargins(0, 0, 0, 0);
        form->setHorizontalSpacing(6);
        // This policy moves a field below its label when the row is too narrow for both, which is
        // the behaviour alignCaptionColumn has to make exact to the pixel.
        form->setRowWrapPolicy(QFormLayout::WrapLongRows);
        auto* shortCaption = new QLabel(QStringLiteral("type"), holder);
        auto* longCaption = new QLabel(QStringLiteral("date modified"), holder);
        auto* value = new ElidingLabel(holder);
        form->addRow(shortCaption, value);
        // The longer caption sets the width of the caption column, while its own value is short
        // enough never to wrap. Only the first row is in question.
        form->addRow(longCaption, new ElidingLabel(QStringLiteral("1"), holder));
        // Called when the rows exist but before the tested text is set, so its effect must also
        // hold for values that change later.
        alignCaptionColumn(form);
        // A text ending just inside the room beside the captions, or 1 to 5
        // pixels past it, inside the gap.
        const int beside = room - longCaption->sizeHint().width() - 6;
        QString text = QStringLiteral("Output");
        // Grows the text until one more letter would pass the limit. A narrow letter keeps the
        // step smaller than the gap: with 100 pixels beside the captions and a letter of 3, the
        // text ends between 98 and 100, and one more letter puts it between 101 and 103, still
        // below 106.
        while (value->fontMetrics().horizontalAdvance(text + QLatin1Char('i')) <= beside)
            text += QLatin1Char('i');
        if (!fits)
            text += QLatin1Char('i');
        // Guards the premise of the test. A font whose letter is wider than the gap would jump
        // over the range being tested, and the result would then prove nothing.
        ASSERT_LE(value->fontMetrics().horizontalAdvance(text), beside + 6) << "no text lands in the gap";
        value->setText(text);
        column.show();
        QApplication::processEvents();
        EXPECT_TRUE(showsWhole(value)) << text.toStdString() << " beside " << beside;
        EXPECT_LE(value->geometry().right(), holder->contentsRect().right()) << fits;
        if (fits)
            EXPECT_EQ(shortCaption->geometry().top(), value->geometry().top());
        else
            EXPECT_LE(shortCaption->geometry().bottom(), value->geometry().top());
        EXPECT_FALSE(shortCaption->geometry().intersects(value->geometry())) << fits;
        // The gap stays between the captions' text and the values.
        if (fits)
            EXPECT_GE(value->geometry().left(), longCaption->geometry().left() + longCaption->sizeHint().width() + 6);
    }
}

TEST(SelectedColorObjectView, DestroyingTheViewWhileItsDescriptionHasTheFocusIsSafe)
{
    // Created on the heap and without a parent, because the test itself has to choose the moment
    // of destruction.
    auto* view = new DefaultSelectedColorObjectView(nullptr, false);
    view->setColorObject(profile("A"));
    view->show();
    view->activateWindow();
    // Makes the window active for Qt right away, so that the field can take the real focus; a sent
    // focus event would not cause a focus loss on deletion.
    QApplication::setActiveWindow(view);
    view->descriptionEditor()->textField()->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Without real focus the deletion below would trigger no focus loss, and the test would pass
    // without testing anything.
    EXPECT_TRUE(view->descriptionEditor()->textField()->hasFocus());
    delete view; // the field's focus loss must not reach the half-destroyed view
    // Runs whatever the deletion left in the event queue, so that a late call into the deleted
    // view would also surface here.
    QApplication::processEvents();
}
