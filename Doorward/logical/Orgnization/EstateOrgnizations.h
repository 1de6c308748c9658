#pragma once

#include <functional>
#include <string>

namespace Doorward {

// The organisations of a housing estate made in one go: the estate and, below it, numbered
// communities, buildings in each community (or in the estate without communities) and units in
// each building (or in each community or the estate without buildings).
struct EstateOrgnizations {
    std::string estateName; // 8-bit text, as typed
    std::string parentId;   // empty: the estate becomes the root organisation
    int communities = 0;
    int buildings = 0;
    int units = 0;
    enum Kind { kCommunity, kBuilding, kUnit };
    // The 8-bit name of the numbered organisation of that kind, in the caller's language.
    std::function<std::string(Kind kind, int number)> name;
};

enum EstateResult {
    kEstateFailed,       // the estate could not be made; nothing else was
    kEstateOnly,         // the estate alone was asked for and made
    kEstateWithChildren, // the estate was made, and its children in one transaction
};

// Between the organisation manager's notices of a rebuild (state 2, then 3): the estate first,
// on its own and without a notice of its own, at level 1 under no parent or at level 2 under the
// parent; then, when any number is given, its children in one transaction of the organisation
// manager, each without a notice, at its parent's level plus one. A child that could not be made
// gets no children of its own; the others go on. The transaction ends also when a step throws.
EstateResult AddEstateOrgnizations(const EstateOrgnizations& estate);

} // namespace Doorward
