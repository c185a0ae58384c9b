/*
 * Drives a field that holds one colour object through the ways its content can change: setting by
 * program, clearing, dropping, pasting and choosing in a selector dialog. Probe records the
 * field's signals, which keeps two things apart: colorObjectChanged follows each real change of
 * the held object, colorObjectChosen only what the user does. The dialog is replaced by
 * RunnerProbe's recorded answer, except in the last test, where a script operates the real one.
 * Most events are sent or emitted directly, so the widgets need not be shown.
 */
#include "View/ColorObjectSelectorWidget.h"

#include "ColorObjectTestModels.h"
#include "ModalScript.h"
#include "TestColorObjectModel.h"

#include "View/ActionLock.h"
#include "View/ColorObjectKeys.h"
#include "View/ColorObjectListView.h"
#include "View/ColorObjectsSelectorDialog.h"
#include "View/ColorObjectsSelectorView.h"
#include "View/TranslatedTexts.h"

#include "Models/ColorObjectGroupModel.h"
#include "Models/ColorObjectsProvider.h"
#include "Widgets/Labels.h"
#include "Widgets/PixmapButton.h"
#include "Widgets/PopupMenu.h"
#include "Widgets/Style.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using ObjectPtr = boost::shared_ptr<ColorObjectModel>;

// The widget with recorders on its three signals and the store's.
struct Probe
{
    // Without a parent, so the probe alone owns it. The recorders below capture the probe's
    // address, which means a probe must stay where it was built.
    ColorObjectSelectorWidget widget{nullptr};
    std::vector<ObjectPtr> changed, chosen;
    int infos = 0, storeChanges = 0;
    Probe()
    {
        widget.colorObjectChanged.connect([this](ObjectPtr o) { changed.push_back(o); });
        widget.colorObjectChosen.connect([this](ObjectPtr o) { chosen.push_back(o); });
        widget.infoRequested.connect([this] { ++infos; });
        // The store's own change signal is counted apart from colorObjectChanged, because the two
        // part ways once the field is no copy source.
        widget.connectChanged([this] { ++storeChanges; });
    }
    SimpleColorObjectSelectorDetailsWidget* details() const
    {
        // Null as soon as a details widget of another type is installed.
        return dynamic_cast<SimpleColorObjectSelectorDetailsWidget*>(widget.detailsWidget());
    }
};

std::unique_ptr<QMimeData> keysOf(const std::vector<ObjectPtr>& objects)
{
    ColorObjectKeyArray keys;
    for (const ObjectPtr& o : objects)
        keys.push_back(makeColorObjectKey(o));
    return std::make_unique<ColorObjectKeyArrayMimeData>(keys);
}

bool dragAccepted(QWidget& w, const QMimeData* data)
{
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so that an accepted result must come from the handling of the event.
    event.setAccepted(false);
    QApplication::sendEvent(&w, &event);
    return event.isAccepted();
}

// Sends the drop without a drag enter before it, so the drop handling has to check the data and
// the field's state by itself.
void drop(QWidget& w, const QMimeData* data)
{
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

boost::shared_ptr<ColorObjectsProvider> providerOf(const ObjectPtr& contents)
{
    return makeColorObjectsProviderFromColorObjects(contents);
}

// Installs a selector runner for one test and records its calls.
struct RunnerProbe
{
    struct Call
    {
        QWidget* parent;
        QString message;
        std::size_t columns;
        ObjectPtr contents;
    };
    // One entry for each time the field asked for a choice, in order of the calls.
    std::vector<Call> calls;
    // What the runner returns as the user's choice; null, the initial value, stands for a
    // cancelled dialog.
    ObjectPtr answer;
    RunnerProbe()
    {
        // The runner is set for the whole program and not for one widget. It captures this probe,
        // so it must not stay installed longer than the probe lives.
        setColorObjectSelectorRunner([this](QWidget* parent, const QString& message,
                                            const ColorObjectSelectorColumns& columns, const ObjectPtr& contents) {
            calls.push_back({parent, message, columns.size(), contents});
            return answer;
        });
    }
    // Installing an empty runner brings back the real dialog, which the last test relies on.
    ~RunnerProbe() { setColorObjectSelectorRunner(ColorObjectSelectorRunner()); }
};

// Notes which object the selector reports at the moment of the update, and so proves that the new
// object is already in place when the details are told.
class RecordingDetails : public ColorObjectSelectorDetailsWidget
{
public:
    void updateFromSelector(const ColorObjectSelectorWidget& selector) override
    {
        seen.push_back(selector.colorObject());
    }
    std::vector<ObjectPtr> seen;
};

} // namespace

TEST(ColorObjectSelectorWidget, StartsEmptyWithTheNoneTextAndItsParts)
{
    Probe p;
    ColorObjectSelectorWidget& w = p.widget;
    EXPECT_FALSE(w.colorObject());
    EXPECT_FALSE(w.isReadOnly());
    EXPECT_TRUE(w.isInfoButtonVisible());
    EXPECT_TRUE(w.hasClearInMenu());
    EXPECT_TRUE(w.isDragEnabled());
    EXPECT_TRUE(w.dialogMessage().isEmpty());
    EXPECT_FALSE(w.objectsProvider());
    EXPECT_FALSE(w.acceptFilter());
    EXPECT_FALSE(w.columns().empty()); // the default columns: at least the name
    EXPECT_EQ(w.emptyText(), translateToQString("<NONE>"));
    EXPECT_TRUE(w.isCopySource());
    EXPECT_TRUE(w.isPasteTarget());
    EXPECT_TRUE(w.acceptDrops());
    EXPECT_EQ(w.contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(w.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(w.minimumHeight(), 24);
    EXPECT_EQ(w.palette().color(w.backgroundRole()), QColor(Qt::white));

    EXPECT_EQ(w.selectLink()->objectName(), QString("SELECTLINK"));
    EXPECT_EQ(w.selectLink()->text(), "<a href=selectLink>" + translateToQString("SELECT") + "</a>");
    // isHidden() and not isVisible(): the window is never shown, so isVisible() would be false for
    // each part, whereas isHidden() tells whether the part itself is hidden.
    EXPECT_TRUE(w.selectLink()->isHidden()); // no objects provider
    EXPECT_EQ(w.clearAction()->text(), translateToQString("CLEAR"));
    EXPECT_EQ(w.clearAction()->shortcut(), QKeySequence(QKeySequence::Delete));
    // With this context the Delete key works while the field or one of its children has the focus,
    // and not in the rest of the window.
    EXPECT_EQ(w.clearAction()->shortcutContext(), Qt::WidgetWithChildrenShortcut);

    // Fatal, since the lines below go through this pointer.
    ASSERT_NE(p.details(), nullptr);
    EXPECT_TRUE(p.details()->iconLabel()->isHidden());
    EXPECT_EQ(p.details()->nameLabel()->text(), w.emptyText());
    EXPECT_EQ(p.details()->nameLabel()->palette().color(p.details()->nameLabel()->foregroundRole()), QColor(Qt::gray));
    // With nothing held, a new empty text must reach the label at once and not wait for the next
    // change of object.
    w.setEmptyText("nothing chosen");
    EXPECT_EQ(p.details()->nameLabel()->text(), QString("nothing chosen"));
}

TEST(ColorObjectSelectorWidget, SelectLinkShowsOnlyForAnEditableEnabledFieldWithProvider)
{
    struct Case
    {
        bool readOnly, enabled, provider, linkShown;
    };
    // clang-format off
    const Case cases[] = {
        {false, true,  true,  true},
        {true,  true,  true,  false},
        {false, false, true,  false},
        {false, true,  false, false},
        {true,  false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        ColorObjectSelectorWidget w(nullptr);
        // The three conditions are set one after the other on a fresh widget, so each setter has
        // to bring the link up to date from the state as a whole. The link shows only if the field
        // is not read-only, is enabled and has a provider, as in the first case; each of the next
        // three breaks exactly one of these.
        w.setEnabled(c.enabled);
        w.setObjectsProvider(c.provider ? providerOf(makeNamedColorObject("all")) : nullptr);
        w.setReadOnly(c.readOnly);
        EXPECT_EQ(!w.selectLink()->isHidden(), c.linkShown) << c.readOnly << c.enabled << c.provider;
    }
}

TEST(ColorObjectSelectorWidget, SettingAnObjectShowsItAndAnnouncesEachRealChange)
{
    Probe p;
    const ObjectPtr a = makeNamedColorObject("Cyan");
    p.widget.setColorObject(a);
    ASSERT_EQ(p.changed.size(), 1u);
    EXPECT_EQ(p.changed[0], a);
    EXPECT_EQ(p.storeChanges, 1);
    // Setting by program is a change but no choice of the user.
    EXPECT_TRUE(p.chosen.empty());
    EXPECT_FALSE(p.details()->iconLabel()->isHidden());
    EXPECT_EQ(p.details()->nameLabel()->text(), QString("Cyan"));
    EXPECT_EQ(p.details()->nameLabel()->palette().color(p.details()->nameLabel()->foregroundRole()), QColor(Qt::black));

    p.widget.setColorObject(a); // the same pointer: nothing
    EXPECT_EQ(p.changed.size(), 1u);
    EXPECT_EQ(p.storeChanges, 1);

    p.widget.setCopySource(false); // only a copy source tells the COPY action
    p.widget.setColorObject(nullptr);
    ASSERT_EQ(p.changed.size(), 2u);
    EXPECT_FALSE(p.changed[1]);
    EXPECT_EQ(p.storeChanges, 1);
    EXPECT_EQ(p.details()->nameLabel()->text(), p.widget.emptyText());
}

TEST(ColorObjectSelectorWidget, ClearingIsAUserChoiceEvenWhenNothingIsHeld)
{
    Probe p;
    p.widget.clearAction()->trigger();
    // The null choice is announced although the field was empty already. Nothing changed, so
    // colorObjectChanged stays silent.
    ASSERT_EQ(p.chosen.size(), 1u);
    EXPECT_FALSE(p.chosen[0]);
    EXPECT_TRUE(p.changed.empty());

    p.widget.setColorObject(makeNamedColorObject("Cyan"));
    p.widget.clearAction()->trigger();
    EXPECT_EQ(p.chosen.size(), 2u);
    // One change for setting Cyan and one for clearing it; the first clearing added none.
    EXPECT_EQ(p.changed.size(), 2u);
    EXPECT_FALSE(p.widget.colorObject());

    // The Delete shortcut of a read-only field clears nothing.
    const ObjectPtr kept = makeNamedColorObject("Kept");
    p.widget.setColorObject(kept);
    p.widget.setReadOnly(true);
    p.widget.clearAction()->trigger();
    EXPECT_EQ(p.widget.colorObject(), kept);
    EXPECT_EQ(p.chosen.size(), 2u);
}

TEST(ColorObjectSelectorWidget, DragsAreTakenOnlyAsOneAcceptableObjectOnAnEditableField)
{
    const ObjectPtr a = makeNamedColorObject("A"), b = makeNamedColorObject("B"), refused = makeNamedColorObject("X");
    QMimeData text;
    text.setText("A");
    QMimeData lookalike; // the program's type, but not made by the program
    lookalike.setData(colorObjectKeyArrayMimeType(), QByteArray("A"));
    struct Case
    {
        const char* what;
        std::unique_ptr<QMimeData> data;
        bool readOnly, enabled, accepted;
    };
    // Filled by push_back, because an initializer list would have to copy the cases and the
    // unique_ptr in them cannot be copied.
    std::vector<Case> cases;
    cases.push_back({"one object", keysOf({a}), false, true, true});
    cases.push_back({"two objects", keysOf({a, b}), false, true, false});
    cases.push_back({"no object", keysOf({}), false, true, false});
    cases.push_back({"refused by the filter", keysOf({refused}), false, true, false});
    cases.push_back({"read-only field", keysOf({a}), true, true, false});
    cases.push_back({"disabled field", keysOf({a}), false, false, false});
    for (Case& c : cases) {
        Probe p;
        // Set in each case, but it turns away just the one object, so the other refusals come from
        // the number of objects or the field's state.
        p.widget.setAcceptFilter([&](const ObjectPtr& o) { return o != refused; });
        p.widget.setReadOnly(c.readOnly);
        p.widget.setEnabled(c.enabled);
        EXPECT_EQ(dragAccepted(p.widget, c.data.get()), c.accepted) << c.what;
        // Sent even if the drag was refused: the drop too must then leave the field empty and
        // announce nothing.
        drop(p.widget, c.data.get());
        EXPECT_EQ(p.chosen.size(), c.accepted ? 1u : 0u) << c.what;
        EXPECT_EQ(p.widget.colorObject() == a, c.accepted) << c.what;
    }
    // Editable, enabled and without a filter, so only the data can be the reason for a refusal.
    // The lookalike shows that the right type name is not enough.
    ColorObjectSelectorWidget w(nullptr);
    EXPECT_FALSE(dragAccepted(w, &text));
    EXPECT_FALSE(dragAccepted(w, &lookalike));
}

TEST(ColorObjectSelectorWidget, DroppingTheHeldObjectAgainEmitsNothing)
{
    Probe p;
    const ObjectPtr a = makeNamedColorObject("A");
    p.widget.setColorObject(a);
    const auto data = keysOf({a});
    drop(p.widget, data.get());
    EXPECT_TRUE(p.chosen.empty());
    // The one change is from setting the object above; the drop adds neither a change nor a
    // choice.
    EXPECT_EQ(p.changed.size(), 1u);
}

TEST(ColorObjectSelectorWidget, DraggingAwayCarriesTheHeldObject)
{
    ColorObjectSelectorWidget w(nullptr);
    // An empty field has nothing to drag and returns null instead of data without keys.
    EXPECT_EQ(w.createDragMimeData(), nullptr);
    const ObjectPtr a = makeNamedColorObject("A");
    w.setColorObject(a);
    // The caller owns the returned data, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(w.createDragMimeData());
    const ColorObjectKeyArrayMimeData* keys = colorObjectKeyArrayOf(data.get());
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->keys().size(), 1u);
    EXPECT_EQ(keys->keys()[0]->colorObject(), a);
    // The way back: the field reads from its own drag data the very object it put in, not a copy.
    EXPECT_EQ(w.objectFromMimeData(data.get()), a);
}

TEST(ColorObjectSelectorWidget, CopyAndPasteAsAStore)
{
    Probe p;
    ColorObjectSelectorWidget& w = p.widget;
    EXPECT_FALSE(w.canCopyNow());
    EXPECT_TRUE(w.objectsToCopy().empty());
    EXPECT_TRUE(w.canPasteAny());
    EXPECT_FALSE(w.canPasteNow());
    // Refused although the field is editable and has no filter, while pasteObjects below takes
    // just such a single object. The two answers cannot stand in for each other.
    EXPECT_FALSE(w.acceptsObjects({makeNamedColorObject("A")}));

    // This type has a selectable flag that the test can switch while the object is held.
    const boost::shared_ptr<RowTest::KindObject> shown(new RowTest::KindObject("Shown", RowTest::Plain));
    w.setColorObject(shown);
    EXPECT_TRUE(w.canCopyNow());
    EXPECT_EQ(w.objectsToCopy(), ColorObjectList{shown});
    // The field is not told of this, so it must ask the object anew on each call. An object that
    // cannot be selected stays in the field but is not offered for copying.
    shown->selectable = false;
    EXPECT_FALSE(w.canCopyNow());
    EXPECT_TRUE(w.objectsToCopy().empty());

    const ObjectPtr a = makeNamedColorObject("A"), b = makeNamedColorObject("B");
    w.pasteObjects({a, b}); // two: nothing
    EXPECT_EQ(w.colorObject(), shown);
    w.pasteObjects({shown}); // the held one: nothing
    EXPECT_TRUE(p.chosen.empty());
    // A paste that goes through counts as a choice of the user, just like a drop.
    w.pasteObjects({a});
    EXPECT_EQ(w.colorObject(), a);
    ASSERT_EQ(p.chosen.size(), 1u);
    EXPECT_EQ(p.chosen[0], a);

    w.setAcceptFilter([&](const ObjectPtr& o) { return o != b; });
    w.pasteObjects({b});
    EXPECT_EQ(w.colorObject(), a);

    w.setReadOnly(true);
    // A read-only field is no paste target at all, whatever the objects are.
    EXPECT_FALSE(w.canPasteAny());
    // With the filter gone, b would be acceptable, so only the read-only state can hold it back
    // now.
    w.setAcceptFilter(ColorObjectSelectorWidget::AcceptFilter());
    w.pasteObjects({b});
    EXPECT_EQ(w.colorObject(), a);
    EXPECT_EQ(p.chosen.size(), 1u);
}

TEST(ColorObjectSelectorWidget, ContextMenuEntries)
{
    // Declared outside the loop, so that both actions outlive the widgets and locks of each case.
    QAction copy("COPY"), paste("PASTE");
    struct Case
    {
        bool readOnly, held, clearInMenu, copyLock, pasteLock;
        // The expected order is CLEAR, COPY, PASTE. COPY and PASTE appear only if the field was
        // given their lock, whether or not it holds an object.
        std::vector<QString> entries;
        // True if an object is held and the field is not read-only. CLEAR stays in the menu when
        // it is disabled, as in the second and third case.
        bool clearEnabled;
    };
    // clang-format off
    const Case cases[] = {
        {false, true,  true,  false, false, {"CLEAR"},                  true},
        {false, false, true,  false, false, {"CLEAR"},                  false},
        {true,  true,  true,  true,  false, {"CLEAR", "COPY"},          false},
        {true,  true,  false, true,  false, {"COPY"},                   false},
        {false, true,  true,  true,  true,  {"CLEAR", "COPY", "PASTE"}, true},
        {false, true,  false, false, false, {},                         true},
    };
    // clang-format on
    for (const Case& c : cases) {
        ColorObjectSelectorWidget w(nullptr);
        w.setReadOnly(c.readOnly);
        if (c.held)
            w.setColorObject(makeNamedColorObject("A"));
        w.setClearInMenu(c.clearInMenu);
        if (c.copyLock)
            w.setCopyActionLock(ActionLock::acquire(&copy));
        if (c.pasteLock)
            w.setPasteActionLock(ActionLock::acquire(&paste));
        PopupMenu menu;
        w.fillContextMenu(menu);
        std::vector<QString> entries;
        // The clear action is known by its pointer, because its text is translated; the other two
        // keep the plain texts given above.
        for (QAction* a : menu.actions())
            entries.push_back(a == w.clearAction() ? QString("CLEAR") : a->text());
        EXPECT_EQ(entries, c.entries) << c.readOnly << c.held << c.clearInMenu;
        // In the cases without the CLEAR entry the action's state is not compared, so their
        // clearEnabled has no effect.
        if (c.clearInMenu)
            EXPECT_EQ(w.clearAction()->isEnabled(), c.clearEnabled);
    }
}

TEST(ColorObjectSelectorWidget, RightClickOpensTheMenuOnlyWhenItHasEntries)
{
    ColorObjectSelectorWidget w(nullptr);
    w.setClearInMenu(false);
    w.customContextMenuRequested(QPoint(3, 3)); // empty: returns at once
    w.setClearInMenu(true);
    bool opened = false;
    // Must be queued before the menu opens, because the call below returns only when the menu
    // closes. The timer fires in the menu's own event loop and closes it; without that the test
    // would hang.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    w.customContextMenuRequested(QPoint(3, 3));
    EXPECT_TRUE(opened);
    // The field is empty, so filling the menu disabled the action. It has to be enabled again once
    // the menu is gone, or its shortcut would stay dead after an object is set later.
    EXPECT_TRUE(w.clearAction()->isEnabled()); // the shortcut works again afterwards
}

TEST(ColorObjectSelectorWidget, TheLinkLetsTheUserChooseThroughTheSelector)
{
    // Installed before the link is used, so that no real dialog opens and blocks the test.
    RunnerProbe runner;
    Probe p;
    const ObjectPtr contents = makeNamedColorObject("all"), a = makeNamedColorObject("A");
    // Emits the label's signal directly, as a click on the link would.
    p.widget.selectLink()->linkActivated("selectLink"); // no provider: no dialog
    EXPECT_TRUE(runner.calls.empty());

    p.widget.setObjectsProvider(providerOf(contents));
    p.widget.setDialogMessage("Choose the input profile");
    // The runner reads the answer when it is called, so it can be changed between two activations.
    runner.answer = a;
    p.widget.selectLink()->linkActivated("selectLink");
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].parent, &p.widget);
    EXPECT_EQ(runner.calls[0].message, QString("Choose the input profile"));
    EXPECT_EQ(runner.calls[0].columns, p.widget.columns().size());
    EXPECT_EQ(runner.calls[0].contents, contents);
    EXPECT_EQ(p.widget.colorObject(), a);
    // A choice in the dialog is announced as the user's, once.
    EXPECT_EQ(p.chosen.size(), 1u);

    p.widget.selectLink()->linkActivated("selectLink"); // the held one again
    runner.answer = nullptr;
    p.widget.selectLink()->linkActivated("selectLink"); // cancelled
    EXPECT_EQ(p.chosen.size(), 1u);
    EXPECT_EQ(p.widget.colorObject(), a);

    p.widget.setObjectsProvider(providerOf(nullptr)); // nothing to choose from
    p.widget.selectLink()->linkActivated("selectLink");
    // Still the three calls from above: the first choice, the same object again and the cancelled
    // one. With null contents the field does not ask at all.
    EXPECT_EQ(runner.calls.size(), 3u);
}

TEST(ColorObjectSelectorWidget, InfoButtonAndDetailsWidget)
{
    Probe p;
    p.widget.infoButton()->click();
    EXPECT_EQ(p.infos, 1);
    p.widget.setInfoButtonVisible(false);
    EXPECT_FALSE(p.widget.isInfoButtonVisible());
    // The widget around the button is hidden and not just the button, so the check goes to the
    // parent.
    EXPECT_TRUE(p.widget.infoButton()->parentWidget()->isHidden());

    // A QPointer turns null when its object is destroyed. No event loop runs before the check
    // below, so the old widget must be deleted at once and not later.
    QPointer<ColorObjectSelectorDetailsWidget> old = p.widget.detailsWidget();
    auto* details = new RecordingDetails;
    p.widget.setDetailsWidget(details);
    EXPECT_TRUE(old.isNull());
    const ObjectPtr a = makeNamedColorObject("A");
    p.widget.setColorObject(a);
    ASSERT_FALSE(details->seen.empty());
    // Only the last update is compared, since the field may also update the details when they are
    // installed.
    EXPECT_EQ(details->seen.back(), a);
}

TEST(ColorObjectSelectorWidget, DrawsAOnePixelFrameInTheLineColour)
{
    ColorObjectSelectorWidget w(nullptr);
    w.resize(120, 30);
    QImage image(w.size(), QImage::Format_ARGB32);
    // Red shows up wherever the widget leaves a pixel unpainted.
    image.fill(Qt::red);
    w.render(&image);
    EXPECT_EQ(image.pixelColor(0, 0), lineColor());
    // The last pixel of a 120 by 30 image: a frame drawn one pixel too wide or too high would miss
    // it.
    EXPECT_EQ(image.pixelColor(119, 29), lineColor());
    EXPECT_EQ(image.pixelColor(60, 0), lineColor());
    // The first pixel inside the left edge is background already, so the frame is exactly one
    // pixel wide there.
    EXPECT_EQ(image.pixelColor(1, 15), QColor(Qt::white));
}

TEST(ColorObjectSelectorWidget, WithoutAnInstalledRunnerTheLinkOpensTheSelectorDialog)
{
    // Two levels, as the dialog needs them: a collection of sections, with a single section that
    // holds the single object A.
    const auto sections = boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel("Sections"));
    const auto inks = boost::shared_ptr<ColorObjectGroupModel>(new ColorObjectGroupModel("Inks"));
    const ObjectPtr a = makeNamedColorObject("A");
    inks->setChildren(ColorObjectModelList{a});
    sections->setChildren(ColorObjectModelList{inks});

    Probe p;
    p.widget.setObjectsProvider(providerOf(sections));
    p.widget.setDialogMessage("Choose an ink");
    QString shownMessage;
    auto isSelector = [](QWidget* w) { return dynamic_cast<ColorObjectsSelectorDialog*>(w) != nullptr; };
    {
        // The script must exist before the link is activated, since the modal dialog blocks that
        // call until the script's step closes it. Its block ends before the next script is made.
        ModalScript script({{isSelector, [&](QWidget* w) {
                                 auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(w);
                                 shownMessage = dialog->messageLabel()->text();
                                 dialog->reject();
                             }}});
        p.widget.selectLink()->linkActivated("selectLink");
        // Without this check the test could pass although no dialog ever opened.
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(shownMessage, QString("Choose an ink"));
    EXPECT_TRUE(p.chosen.empty()); // cancelled

    {
        ModalScript script({{isSelector, [&](QWidget* w) {
                                 auto* dialog = dynamic_cast<ColorObjectsSelectorDialog*>(w);
                                 ColorObjectListView* list = dialog->selectorView()->itemList();
                                 // No section is picked first, so the list has to show the content
                                 // of Inks from the start; its row 0 is then A.
                                 list->selectionModel()->select(list->model()->index(0, 0),
                                                                QItemSelectionModel::ClearAndSelect
                                                                    | QItemSelectionModel::Rows);
                                 dialog->accept();
                             }}});
        p.widget.selectLink()->linkActivated("selectLink");
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(p.widget.colorObject(), a);
    // Only the accepted dialog counts; the cancelled one before it added nothing.
    ASSERT_EQ(p.chosen.size(), 1u);
    EXPECT_EQ(p.chosen[0], a);

    // Contents that are no collection offer nothing to choose from.
    EXPECT_EQ(runColorObjectSelectorDialog(&p.widget, QString(), {}, a), nullptr);
}
