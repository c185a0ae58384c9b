/*
 * Checks that a proxy action keeps in step with the QAction it stands for. Properties, enabled
 * state and icon flow from target to proxy, the checked state flows both ways, and a trigger goes
 * from proxy to target only. A table of properties feeds one test that covers both copying at
 * construction and following later changes, while a recorder counts signal emissions for the
 * trigger tests. No test runs an event loop, so each effect must arrive before the call that
 * caused it returns. The last tests cover either side being destroyed first and a proxy with no
 * target.
 */
#include "View/ProxyAction.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Records the arguments of every emission of a bool signal.
struct BoolRecorder
{
    // The signal is a template parameter so that triggered and toggled, both carrying a bool, can
    // use the same recorder.
    template <class Signal>
    BoolRecorder(QAction* action, Signal signal)
    {
        // The context object ties the connection to the recorder's lifetime: once the recorder is
        // gone, the lambda and its captured pointer are no longer called.
        QObject::connect(action, signal, &context, [this](bool value) { values.push_back(value); });
    }
    int count() const { return int(values.size()); }
    QObject context;
    std::vector<bool> values;
};

QIcon colouredIcon(Qt::GlobalColor colour)
{
    // Each call paints a new pixmap, so two icons differ in cache key even when they have the same
    // colour.
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// One row of the table: a change that moves a property off its default, and a comparison of proxy
// and target. A change that left the default in place would let the test pass without any
// mirroring.
struct MirroredProperty
{
    const char* name;
    std::function<void(QAction&)> change;
    // Takes the proxy first and the target second.
    std::function<bool(const QAction&, const QAction&)> same;
};

const MirroredProperty mirroredProperties[] = {
    {"toolTip", [](QAction& a) { a.setToolTip("OPEN TIP"); },
     [](const QAction& p, const QAction& t) { return p.toolTip() == t.toolTip(); }},
    {"whatsThis", [](QAction& a) { a.setWhatsThis("OPEN HELP"); },
     [](const QAction& p, const QAction& t) { return p.whatsThis() == t.whatsThis(); }},
    {"statusTip", [](QAction& a) { a.setStatusTip("OPEN STATUS"); },
     [](const QAction& p, const QAction& t) { return p.statusTip() == t.statusTip(); }},
    {"priority", [](QAction& a) { a.setPriority(QAction::HighPriority); },
     [](const QAction& p, const QAction& t) { return p.priority() == t.priority(); }},
    {"autoRepeat", [](QAction& a) { a.setAutoRepeat(false); },
     [](const QAction& p, const QAction& t) { return p.autoRepeat() == t.autoRepeat(); }},
    {"font",
     [](QAction& a) {
         // Starts from the action's current font so that only the weight differs.
         QFont f = a.font();
         f.setBold(true);
         a.setFont(f);
     },
     [](const QAction& p, const QAction& t) { return p.font() == t.font(); }},
    {"iconText", [](QAction& a) { a.setIconText("OPN"); },
     [](const QAction& p, const QAction& t) { return p.iconText() == t.iconText(); }},
    // QAction announces no change when the flag first leaves its default
    // for the value the application default gives anyway; set it twice.
    {"iconVisibleInMenu",
     [](QAction& a) {
         a.setIconVisibleInMenu(true);
         a.setIconVisibleInMenu(false);
     },
     [](const QAction& p, const QAction& t) { return p.isIconVisibleInMenu() == t.isIconVisibleInMenu(); }},
    {"menuRole", [](QAction& a) { a.setMenuRole(QAction::PreferencesRole); },
     [](const QAction& p, const QAction& t) { return p.menuRole() == t.menuRole(); }},
    {"shortcut",
     [](QAction& a) {
         // Two shortcuts, so that a proxy copying just the primary one would fail the comparison.
         a.setShortcuts({QKeySequence("Ctrl+O"), QKeySequence("F3")});
     },
     [](const QAction& p, const QAction& t) { return p.shortcuts() == t.shortcuts(); }},
    {"shortcutContext", [](QAction& a) { a.setShortcutContext(Qt::ApplicationShortcut); },
     [](const QAction& p, const QAction& t) { return p.shortcutContext() == t.shortcutContext(); }},
    {"visible", [](QAction& a) { a.setVisible(false); },
     [](const QAction& p, const QAction& t) { return p.isVisible() == t.isVisible(); }},
    {"checkable", [](QAction& a) { a.setCheckable(true); },
     [](const QAction& p, const QAction& t) { return p.isCheckable() == t.isCheckable(); }},
};

} // namespace

TEST(ProxyAction, takesTheTargetsTextOrItsOwnAndTheTargetsIcon)
{
    QAction target(colouredIcon(Qt::red), "CREATE DROP TARGET...", nullptr);
    ProxyAction same(&target, nullptr);
    ProxyAction own(&target, "CREATE DROP TARGET", nullptr);
    EXPECT_EQ(same.text(), "CREATE DROP TARGET...");
    EXPECT_EQ(own.text(), "CREATE DROP TARGET");
    // QIcon has no equality operator; copies of one icon share its cache key, which makes the key
    // a test for the same icon.
    EXPECT_EQ(own.icon().cacheKey(), target.icon().cacheKey());
    EXPECT_EQ(own.target(), &target);
}

TEST(ProxyAction, enabledStateFollowsTheTargetAtOnce)
{
    QAction target("DELETE");
    ProxyAction proxy(&target, nullptr);
    EXPECT_TRUE(proxy.isEnabled());
    target.setEnabled(false);
    EXPECT_FALSE(proxy.isEnabled());
    target.setEnabled(true);
    EXPECT_TRUE(proxy.isEnabled());
}

TEST(ProxyAction, everyMirroredPropertyIsCopiedAtConstructionAndOnChange)
{
    for (const MirroredProperty& property : mirroredProperties) {
        // The change comes before the proxy exists, so only the copy made at construction can
        // carry it over.
        QAction changedFirst("OPEN");
        property.change(changedFirst);
        ProxyAction early(&changedFirst, nullptr);
        EXPECT_TRUE(property.same(early, changedFirst)) << property.name << " at construction";

        // The order is reversed here: the proxy starts from the defaults and has to pick up the
        // change from the target's signal.
        QAction changedLater("OPEN");
        ProxyAction late(&changedLater, nullptr);
        property.change(changedLater);
        EXPECT_TRUE(property.same(late, changedLater)) << property.name << " after a change";
    }
}

TEST(ProxyAction, textStaysTheProxysOwnWhenTheTargetChanges)
{
    QAction target(colouredIcon(Qt::red), "ADD KEYWORDS...", nullptr);
    ProxyAction proxy(&target, "ADD KEYWORDS", nullptr);
    // The new text must not replace the one given to the constructor, while the new icon set next
    // must still come through.
    target.setText("ADD 2 KEYWORDS...");
    target.setIcon(colouredIcon(Qt::green));
    EXPECT_EQ(proxy.text(), "ADD KEYWORDS");
    EXPECT_EQ(proxy.icon().cacheKey(), target.icon().cacheKey());
}

TEST(ProxyAction, checkedStateFollowsTheTargetBothWays)
{
    QAction target("GAMUT VIEW");
    // Set before the proxy is built, since an action that is not checkable cannot be checked.
    target.setCheckable(true);
    ProxyAction proxy(&target, nullptr);
    target.setChecked(true);
    EXPECT_TRUE(proxy.isChecked());
    // The way back: switching the proxy off must switch the target off. The two do not echo
    // endlessly, because QAction emits toggled only when the state really changes.
    proxy.setChecked(false);
    EXPECT_FALSE(target.isChecked());
}

TEST(ProxyAction, triggeringTheProxyTriggersTheTargetOnce)
{
    QAction target("OPEN");
    ProxyAction proxy(&target, nullptr);
    BoolRecorder targetTriggered(&target, &QAction::triggered);
    proxy.trigger();
    EXPECT_EQ(targetTriggered.count(), 1);
}

TEST(ProxyAction, triggeringACheckableProxyTogglesBothOnce)
{
    QAction target("GAMUT CHECK");
    target.setCheckable(true);
    ProxyAction proxy(&target, nullptr);
    BoolRecorder targetTriggered(&target, &QAction::triggered);
    BoolRecorder targetToggled(&target, &QAction::toggled);

    // Both go from off to on with one triggered and one toggled from the target. If the state were
    // mirrored and the trigger then flipped the target again, it would end up off and toggled
    // would count 2.
    proxy.trigger();
    EXPECT_TRUE(target.isChecked());
    EXPECT_TRUE(proxy.isChecked());
    // Stops the test if nothing was recorded, as at(0) would throw on an empty vector.
    ASSERT_EQ(targetTriggered.count(), 1);
    EXPECT_TRUE(targetTriggered.values.at(0));
    EXPECT_EQ(targetToggled.count(), 1);

    // The second trigger takes both back to off and brings the total of triggered to 2.
    proxy.trigger();
    EXPECT_FALSE(target.isChecked());
    EXPECT_FALSE(proxy.isChecked());
    EXPECT_EQ(targetTriggered.count(), 2);
}

// Triggers do not travel back from target to proxy, unlike the checked state.
TEST(ProxyAction, triggeringTheTargetDoesNotTriggerTheProxy)
{
    QAction target("OPEN");
    ProxyAction proxy(&target, nullptr);
    BoolRecorder proxyTriggered(&proxy, &QAction::triggered);
    target.trigger();
    EXPECT_EQ(proxyTriggered.count(), 0);
}

TEST(ProxyAction, proxyOfADestroyedTargetKeepsItsStateAndDoesNothing)
{
    auto target = std::make_unique<QAction>("OPEN");
    target->setToolTip("OPEN TIP");
    target->setEnabled(true);
    ProxyAction proxy(target.get(), nullptr);
    // Destroys the target while the proxy lives on; the proxy must then report a null target and
    // keep the values it copied.
    target.reset();
    EXPECT_EQ(proxy.target(), nullptr);
    EXPECT_EQ(proxy.toolTip(), "OPEN TIP");
    EXPECT_TRUE(proxy.isEnabled());
    // With the target gone, both calls have to return without reaching for it, and update must
    // leave the text alone.
    proxy.trigger();
    proxy.update();
    EXPECT_EQ(proxy.text(), "OPEN");
}

TEST(ProxyAction, targetOutlivesItsProxy)
{
    QAction target("OPEN");
    auto proxy = std::make_unique<ProxyAction>(&target, nullptr);
    // The proxy goes first this time, so the target's later change and trigger must not reach the
    // deleted object.
    proxy.reset();
    target.setEnabled(false);
    target.trigger();
    EXPECT_FALSE(target.isEnabled());
}

TEST(ProxyAction, proxyWithoutTargetIsAPlainAction)
{
    // A null target is a valid argument: the proxy keeps its own text, and triggering it has
    // nothing to pass on.
    ProxyAction proxy(nullptr, "NOTHING", nullptr);
    EXPECT_EQ(proxy.target(), nullptr);
    EXPECT_EQ(proxy.text(), "NOTHING");
    proxy.trigger();
}
