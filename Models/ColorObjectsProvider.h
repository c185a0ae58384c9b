// Hands out one colour-object model on request, either a fixed model or the
// result of a function called at the moment of asking.
#pragma once

#include "Models/ColorObjectModel.h"

#include <boost/function.hpp>
#include <boost/noncopyable.hpp>

class ColorObjectsProvider : boost::noncopyable
{
public:
    virtual ~ColorObjectsProvider();
    ColorObjectModelPtr colorObjects() { return doColorObjects(); }

protected:
    virtual ColorObjectModelPtr doColorObjects() = 0;
};

using ColorObjectsProviderPtr = boost::shared_ptr<ColorObjectsProvider>;

class ColorObjectsProviderFromColorObjects : public ColorObjectsProvider
{
public:
    explicit ColorObjectsProviderFromColorObjects(const ColorObjectModelPtr& model) : m_model(model) {}

protected:
    ColorObjectModelPtr doColorObjects() override { return m_model; }

private:
    const ColorObjectModelPtr m_model;
};

class ColorObjectsProviderFromFunction : public ColorObjectsProvider
{
public:
    using Function = boost::function<ColorObjectModelPtr()>;
    explicit ColorObjectsProviderFromFunction(const Function& function) : m_function(function) {}

protected:
    // An empty function raises boost::bad_function_call here.
    ColorObjectModelPtr doColorObjects() override { return m_function(); }

private:
    const Function m_function;
};

ColorObjectsProviderPtr makeColorObjectsProviderFromFunction(const ColorObjectsProviderFromFunction::Function& f);
ColorObjectsProviderPtr makeColorObjectsProviderFromColorObjects(const ColorObjectModelPtr& model);
