// The crack growth code tables, shared by the crack propagation commands and the criterion and
// direction properties of materials.
#pragma once

#include "inputmodel/KeywordCode.h"

#include <QStringView>

#include <optional>
#include <span>

/// Crack growth criterion: codes 0 to 7; "max hoop stress" and "max energy release" are both 1.
class PropagationCriterion
{
public:
    static std::span<const KeywordCode> table();
    /// A word of the table in any case, or an integer equal to one of its codes; none otherwise.
    static std::optional<int> decode(QStringView word);
};

/// Direction of crack growth: codes 0 to 4.
class PropagationDirection
{
public:
    static std::span<const KeywordCode> table();
    /// A word of the table in any case, or an integer equal to one of its codes; none otherwise.
    static std::optional<int> decode(QStringView word);
};
