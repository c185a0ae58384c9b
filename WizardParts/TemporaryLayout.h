// A chart that exists only as CGATS data, registered with the measurement
// library under a name for as long as the object lives, so that the
// measuring views can measure it. Held by shared pointers; the last one to
// go removes the layout again.
#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

class TCgats;

class TemporaryLayout
{
public:
    // Without a name the layout is called "external" and the next number of
    // a process-wide counter (a number whose name another run holds is
    // passed over). The layout is this process's: never listed among the
    // user's charts, and gone with the next start should the process be
    // killed before it removes it. Raises std::runtime_error("Could not
    // create layout") when the measurement library refuses the chart.
    TemporaryLayout(const TCgats& chart, const std::string& meterName, const std::string& name);
    TemporaryLayout(const TemporaryLayout&) = delete;
    TemporaryLayout& operator=(const TemporaryLayout&) = delete;
    ~TemporaryLayout();

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

// A new temporary layout, or an empty pointer when it could not be made.
boost::shared_ptr<TemporaryLayout> createTemporaryLayout(const TCgats& chart, const std::string& meterName,
                                                         const std::string& name);
