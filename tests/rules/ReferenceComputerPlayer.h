#pragma once
// The computer player's evaluation as the game describes it, step by step on tile records and
// the raw point table, for checking the fast evaluation against.
#include <array>

#include "ReferenceSearch.h"
#include "rules/Zones.h"

struct ReferenceEvaluation {
    std::array<int, 10> candidatePawn;
    std::array<int, 10> candidateHole;
    std::array<float, 10> weight;
};

ReferenceEvaluation referenceEvaluate(const rules::Position& position, const rules::Pawns& pawns,
                                      int seat, float width);
