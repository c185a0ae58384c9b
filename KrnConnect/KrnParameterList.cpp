// Ordered multi-write lists.
#include "KrnConnect/KrnParameterList.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace krn {

const char* KrnParameterList::keep(const char* text) { return texts_.insert(text ? text : "").first->c_str(); }

void KrnParameterList::appendInt(const char* key, int32_t v, int32_t pos)
{
    ints_.push_back(v);
    items_.push_back({keep(key), 2, &ints_.back(), pos});
    built_.clear();
}

void KrnParameterList::appendDouble(const char* key, double v, int32_t pos)
{
    if (!std::isfinite(v))
        v = std::numeric_limits<double>::quiet_NaN();
    doubles_.push_back(v);
    items_.push_back({keep(key), 3, &doubles_.back(), pos});
    built_.clear();
}

void KrnParameterList::appendString(const char* key, const char* text, int32_t pos)
{
    items_.push_back({keep(key), 4, keep(text), pos});
    built_.clear();
}

void KrnParameterList::appendBorrowed(const char* key, int32_t kind, const void* value, int32_t pos)
{
    items_.push_back({keep(key), kind, value, pos});
    built_.clear();
}

void KrnParameterList::copyTicketInto(ComPanelTicket& ticket)
{
    if (!ticket.enumerateKeys)
        return;
    auto add = [](void* ctx, const char* key, int32_t kind, const void* value, int32_t pos) -> int {
        auto* self = static_cast<KrnParameterList*>(ctx);
        if (key && kind >= 1 && kind <= 9 && kind != COMPANEL_KIND_NOT_COPIED)
            self->appendBorrowed(key, kind, value, pos == 0 ? -1 : pos);
        return 1;
    };
    ticket.enumerateKeys(ticket.handle, add, this, "", 8000);
}

ComPanelParameterEntry* KrnParameterList::entries()
{
    if (built_.empty()) {
        // The closing entry is zero to the last byte, padding included.
        built_.resize(items_.size() + 1);
        std::memset(static_cast<void*>(built_.data()), 0, built_.size() * sizeof(ComPanelParameterEntry));
        for (size_t n = 0; n < items_.size(); ++n) {
            built_[n].key = items_[n].key;
            built_[n].kind = items_[n].kind;
            built_[n].value = items_[n].value;
            built_[n].pos = items_[n].pos;
            built_[n].result = 0;
        }
    }
    return built_.data();
}

} // namespace krn
