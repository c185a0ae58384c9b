#pragma once
// A stack of records that only grows (push) or collapses (commit, reset); it
// exists so that every undoable change can hand the record before and after
// the change to the instrument.
#include <cstddef>
#include <stdexcept>
#include <vector>

template <class T>
class UnDo
{
public:
    UnDo() : entries_(1), current_(0) {}
    virtual ~UnDo() = default;

    void push()
    {
        if (!entries_.empty()) {
            entries_.push_back(entries_.back());
            ++current_;
        }
    }
    T& previous() { return at(current_ == 0 ? 0 : current_ - 1); }
    T& current() { return at(current_); }
    const T& current() const { return entries_.at(current_); }
    void commit()
    {
        if (current_ != 0)
            at(0) = at(current_);
        entries_.resize(1);
        current_ = 0;
    }
    void reset()
    {
        entries_.resize(1);
        current_ = 0;
    }
    std::size_t currentIndex() const { return current_; }
    std::size_t size() const { return entries_.size(); }
    T& entry(std::size_t i) { return at(i); }

private:
    T& at(std::size_t i)
    {
        if (i >= entries_.size())
            throw std::out_of_range("invalid vector<T> subscript");
        return entries_[i];
    }
    std::vector<T> entries_;
    std::size_t current_;
};
