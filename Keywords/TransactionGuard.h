// Scoped transactions on an object database. A TransactionGuard rolls its
// level back unless committed; a ReadTransactionGuard always ends normally.
#pragma once

#include <boost/noncopyable.hpp>

namespace Keywords {

class ObjectDatabase;

class TransactionGuard : boost::noncopyable
{
public:
    // Begins a level; an error of beginning propagates, the guard stays inactive.
    explicit TransactionGuard(ObjectDatabase& database);
    ~TransactionGuard();
    // Ends the level. A failed commit is not swallowed: the store has already
    // undone the transaction, and the error propagates so that the caller
    // does not report success.
    void commit();
    // Undoes the level; the store's result, 0 when inactive or on error.
    int rollback();
    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    ObjectDatabase* m_database;
};

class ReadTransactionGuard : boost::noncopyable
{
public:
    explicit ReadTransactionGuard(ObjectDatabase& database);
    ~ReadTransactionGuard();

private:
    bool m_active = false;
    ObjectDatabase* m_database;
};

} // namespace Keywords
