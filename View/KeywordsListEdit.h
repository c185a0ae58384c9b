// The one-line field in which keywords are typed as one comma-separated list,
// and the in-place editor of keyword columns. It checks nothing against the
// keyword database: it only converts between the text and a sorted set.
#pragma once

#include <QLineEdit>

#include <set>
#include <string>

class KeywordsListEdit : public QLineEdit
{
public:
    explicit KeywordsListEdit(QWidget* parent = nullptr);
    ~KeywordsListEdit() override;

    // Replaces out with the keywords of the current text (UTF-8).
    void keywords(std::set<std::string>& out) const;
    // Shows the set joined with ", "; clears the field's undo history.
    void setKeywords(const std::set<std::string>& keywords);
};
