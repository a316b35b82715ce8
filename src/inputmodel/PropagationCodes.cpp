/*
 * Holds the two crack growth tables and decodes words against them through keywordCode. Both
 * decoders refuse integers outside their table, so "9" gives no criterion.
 */
#include "inputmodel/PropagationCodes.h"

namespace {

// Two words share code 1, so a search by code meets "max hoop stress" first.
constexpr KeywordCode criteria[] = {
    {"none", 0},
    {"max hoop stress", 1},
    {"max energy release", 1},
    {"steady state", 2},
    {"energy balance", 3},
    {"strain energy density", 4},
    {"elliptical", 5},
    {"max ctod", 6},
    {"critical err", 7},
};

constexpr KeywordCode directions[] = {
    {"default", 0},
    {"self similar", 1},
    {"cod normal", 2},
    {"cod hoop", 3},
    {"initial", 4},
};

} // namespace

std::span<const KeywordCode> PropagationCriterion::table()
{
    return criteria;
}

std::optional<int> PropagationCriterion::decode(QStringView word)
{
    return keywordCode(word, criteria, false);
}

std::span<const KeywordCode> PropagationDirection::table()
{
    return directions;
}

std::optional<int> PropagationDirection::decode(QStringView word)
{
    return keywordCode(word, directions, false);
}
