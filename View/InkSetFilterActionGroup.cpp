#include "View/InkSetFilterActionGroup.h"

#include "AppServices/InkSetNames.h"
#include "Imported/HueCoreShared/InkSets.h"
#include "View/ColorObjectSearchModel.h"
#include "View/TranslatedTexts.h"

#include <QAction>
#include <QActionGroup>

namespace {
constexpr int kNamedInkSetCount = 25;

struct CombinedEntry
{
    const char* text;
    int inkSet;
};

// clang-format off
const CombinedEntry kCombinedEntries[] = {
    {"CMYK(R)", 2},     {"CMYK(G)", 4},     {"CMYK(B)", 5},      {"CMYK(R)(G)", 7},
    {"CMYK(R)(B)", 8},  {"CMYK(G)(B)", 13}, {"CMYK(R)(G)(B)", 15},
};
// clang-format on
} // namespace

InkSetFilterActionGroup::InkSetFilterActionGroup(QObject* parent, const Filter& filter)
    : FilterByItemSection(translateToQString("INK SET")), filter_(filter), actionGroup_(new QActionGroup(parent))
{
    for (int inkSet = 0; inkSet < kNamedInkSetCount; ++inkSet)
        addEntry(QString::fromUtf8(inkSetName(inkSet, 1).c_str()), inkSet, false);
    for (const CombinedEntry& entry : kCombinedEntries)
        addEntry(QString::fromLatin1(entry.text), entry.inkSet, true);
}

InkSetFilterActionGroup::~InkSetFilterActionGroup() = default;

void InkSetFilterActionGroup::addEntry(const QString& text, int inkSet, bool combined)
{
    QAction* action = actionGroup_->addAction(text);
    action->setCheckable(true);
    const Filter filter = filter_;
    const ColorObjectFilterByItem::Predicate predicate = [filter, inkSet,
                                                          combined](const boost::shared_ptr<ColorObjectModel>& object) {
        return filter && filter(object, inkSet, combined);
    };
    addItem(createColorObjectFilterByItem(this, action, predicate));
}

bool inkSetMatchesEntry(int own, int entryInkSet, bool combined)
{
    if (combined) {
        own = TIDB_StandardizeInkSetNumber(own);
        entryInkSet = TIDB_StandardizeInkSetNumber(entryInkSet);
    }
    return own == entryInkSet;
}
