// The quiet form of a query that raises: its answer, or an empty one.
#pragma once

#include <exception>

template <class Query>
auto orEmpty(Query query) -> decltype(query())
{
    try {
        return query();
    } catch (const std::exception&) {
        return {};
    }
}
