// One state of the colour library's spot-colour or tint refinement behind
// one interface, so that the engine never asks which kind it holds. The
// holder's info read translates the refinement's per-ink report into the
// engine's entries, states and patch recipes.
#pragma once

#include "WizardParts/InksRefinement.h"

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

// The holder itself cannot be copied, as noncopyable removes the copy constructor and assignment.
// A second holder comes from copy(), which each derived class answers with a holder reached
// through the base pointer.
class InkRefinementHolder : boost::noncopyable
{
public:
    using Callback = int (*)(void* context, double percentage);

    // Virtual, so that a holder deleted through a base pointer runs the derived destructor and
    // gives up its m_refinement.
    virtual ~InkRefinementHolder();
    virtual int getDifferenceFunction() const = 0;
    virtual double getOnTargetDeltaE() const = 0;
    virtual int getMaxNrPatches() const = 0;
    virtual int iterate(int final) = 0;
    // The callback is a plain function pointer and cannot carry state of its own: a lambda with
    // captures does not convert to it. Whatever it needs has to travel through context.
    virtual int generateGridCharts(void* context, Callback callback) = 0;
    virtual int pauseRefinement(int inkIndex) = 0;
    virtual int resumeRefinement(int inkIndex) = 0;
    virtual boost::shared_ptr<InkRefinementHolder> copy() const = 0;
    virtual int processPoints(int inkIndex, const double** labs) = 0;
    // Results come back through recipes and entries, which are non-const references, besides the
    // returned int.
    virtual int getInfo(bool appendHistory, Progress* context, unsigned nrChannels, PatchRecipes& recipes,
                        std::vector<InkRefinementEntry>& entries) = 0;
};

class SpotColorRefinementHolder : public InkRefinementHolder
{
public:
    explicit SpotColorRefinementHolder(const boost::shared_ptr<TSpotColorRefinement>& refinement);
    ~SpotColorRefinementHolder() override;
    boost::shared_ptr<TSpotColorRefinement> refinement() const { return m_refinement; }

    int getDifferenceFunction() const override;
    double getOnTargetDeltaE() const override;
    int getMaxNrPatches() const override;
    int iterate(int final) override;
    int generateGridCharts(void* context, Callback callback) override;
    int pauseRefinement(int inkIndex) override;
    int resumeRefinement(int inkIndex) override;
    boost::shared_ptr<InkRefinementHolder> copy() const override;
    int processPoints(int inkIndex, const double** labs) override;
    int getInfo(bool appendHistory, Progress* context, unsigned nrChannels, PatchRecipes& recipes,
                std::vector<InkRefinementEntry>& entries) override;

private:
    // Shared with whoever called refinement(): the library's object lives until the last of these
    // pointers is gone, which can be later than the holder.
    boost::shared_ptr<TSpotColorRefinement> m_refinement;
};

class TintRefinementHolder : public InkRefinementHolder
{
public:
    explicit TintRefinementHolder(const boost::shared_ptr<TTintRefinement>& refinement);
    ~TintRefinementHolder() override;
    boost::shared_ptr<TTintRefinement> refinement() const { return m_refinement; }

    int getDifferenceFunction() const override;
    double getOnTargetDeltaE() const override;
    int getMaxNrPatches() const override;
    int iterate(int final) override;
    int generateGridCharts(void* context, Callback callback) override;
    int pauseRefinement(int inkIndex) override;
    int resumeRefinement(int inkIndex) override;
    boost::shared_ptr<InkRefinementHolder> copy() const override;
    int processPoints(int inkIndex, const double** labs) override;
    int getInfo(bool appendHistory, Progress* context, unsigned nrChannels, PatchRecipes& recipes,
                std::vector<InkRefinementEntry>& entries) override;

private:
    // Held in the same way as the spot-colour refinement above, but as the tint type, which is why
    // the two holders share no common member.
    boost::shared_ptr<TTintRefinement> m_refinement;
};

// Shared pointers that release the refinement through the library.
boost::shared_ptr<TSpotColorRefinement> adoptSpotColorRefinement(TSpotColorRefinement* refinement);
// Both functions take over a raw pointer. Adopt each refinement once and do not free it elsewhere,
// since two separate reference counts would release it twice.
boost::shared_ptr<TTintRefinement> adoptTintRefinement(TTintRefinement* refinement);
