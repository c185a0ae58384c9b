// Text to keyword set and back, through the shared comma-list helpers.
#include "View/KeywordsListEdit.h"

#include "View/ViewHelpers.h"

#include "AppServices/TextUtilities.h"

KeywordsListEdit::KeywordsListEdit(QWidget* parent) : QLineEdit(parent) {}

KeywordsListEdit::~KeywordsListEdit() = default;

void KeywordsListEdit::keywords(std::set<std::string>& out) const { out = splitCommaList(qStringToStdString(text())); }

void KeywordsListEdit::setKeywords(const std::set<std::string>& keywords)
{
    setText(qStringFromStdString(joinWithCommas(keywords)));
}
