// boost::signals2 with the signal types that many units use compiled once:
// include this in place of <boost/signals2/signal.hpp>. Each unit would
// otherwise instantiate and compile the whole signal machinery again for every
// signal type it connects, emits, constructs or destroys.
#pragma once

#include <boost/signals2/signal.hpp>

#include <string>

extern template class boost::signals2::signal<void()>;
extern template class boost::signals2::signal<void(bool)>;
extern template class boost::signals2::signal<void(int)>;
extern template class boost::signals2::signal<void(int, int)>;
extern template class boost::signals2::signal<void(double)>;
extern template class boost::signals2::signal<void(const std::string&)>;
extern template class boost::signals2::signal<void(const std::string&, const std::string&)>;
