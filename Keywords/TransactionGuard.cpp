// Scoped transaction levels.
#include "Keywords/TransactionGuard.h"

#include "Keywords/ObjectDatabase.h"

#include <exception>

namespace Keywords {

TransactionGuard::TransactionGuard(ObjectDatabase& database) : m_database(&database)
{
    m_database->beginTransaction();
    // Set after the call: when beginning throws, no level is open and there is nothing to undo.
    m_active = true;
}

TransactionGuard::~TransactionGuard() { rollback(); }

void TransactionGuard::commit()
{
    if (!m_active)
        return;
    // Cleared before the call, so that the destructor does not roll back a second time when ending
    // throws.
    m_active = false;
    m_database->endTransaction();
}

int TransactionGuard::rollback()
{
    if (!m_active)
        return 0;
    m_active = false;
    // The destructor comes through here, possibly while another exception unwinds the stack; one
    // escaping then would terminate the program.
    try {
        return m_database->rollbackTransaction();
    } catch (const std::exception&) {
        return 0;
    }
}

ReadTransactionGuard::ReadTransactionGuard(ObjectDatabase& database) : m_database(&database)
{
    m_database->beginTransaction();
    m_active = true;
}

ReadTransactionGuard::~ReadTransactionGuard()
{
    if (!m_active)
        return;
    // An exception leaving a destructor would terminate the program.
    try {
        m_database->endTransaction();
    } catch (const std::exception&) {
    }
}

} // namespace Keywords
