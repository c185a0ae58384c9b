#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Style.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The toolkit's widgets show the program's catalogue texts once start-up
// has installed its lookup, not the upper-case keys.
TEST(ToolkitTranslator, StartUpHookGivesTheCatalogueText)
{
    setTranslator(TranslatorFunction());
    EXPECT_EQ(translate("CANCEL"), QStringLiteral("CANCEL"));

    installToolkitTranslator();
    EXPECT_EQ(translate("CANCEL"), QStringLiteral("Cancel"));
    for (const char* key : {"INITIALIZATION ERROR", "LOG WINDOW", "A KEY THE CATALOGUE DOES NOT HAVE"})
        EXPECT_EQ(translate(key), translateToQString(key, std::string())) << key;

    setTranslator(TranslatorFunction());
}

} // namespace

namespace {

// The main window is asked for only after the settings file, exactly.
TEST(MainWindowOption, IsRecognisedOnlyAfterTheSettingsFile)
{
    // clang-format off
    const struct { std::vector<const char*> args; bool expected; } cases[] = {
        {{"prog", "demo.ini", "--main-window"},         true},
        {{"prog", "demo.ini", "-x", "--main-window"},   true},
        {{"prog", "--main-window"},                     false},
        {{"prog", "demo.ini"},                          false},
        {{"prog", "demo.ini", "--main-windows"},        false},
        {{"prog", "demo.ini", "--MAIN-WINDOW"},         false},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(mainWindowRequested(static_cast<int>(argv.size()), argv.data()), c.expected) << c.args.back();
    }
}

} // namespace
