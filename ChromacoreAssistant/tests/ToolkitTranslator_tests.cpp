#include "ChromacoreAssistant/ChromacoreAssistantMain.h"
#include "View/TranslatedTexts.h"
#include "Widgets/Style.h"

#include <gtest/gtest.h>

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
