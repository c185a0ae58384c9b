// The one instantiation of the signal types declared in Signals.h.
#include "AppServices/Signals.h"

template class boost::signals2::signal<void()>;
template class boost::signals2::signal<void(bool)>;
template class boost::signals2::signal<void(int)>;
template class boost::signals2::signal<void(int, int)>;
template class boost::signals2::signal<void(double)>;
template class boost::signals2::signal<void(const std::string&)>;
template class boost::signals2::signal<void(const std::string&, const std::string&)>;
