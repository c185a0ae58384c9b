// Image proxies: the tickets of the images of one file.
#include "Imported/streambase/ImageProxy.h"

const SBS_TImageTicket* SBS_TImageProxy::GetTicket(int index) const
{
    return index >= 0 && index < int(tickets_.size()) ? &tickets_[size_t(index)] : nullptr;
}
