// What an FEA area's acceptance check needs to know of the element model and of the run's
// material list. The area itself knows only numbers (an element type, a material position);
// the command handlers answer these questions from the real element classes and materials.
#pragma once

#include <optional>

class AreaCheckContext
{
public:
    virtual ~AreaCheckContext() = default;

    /// Whether the ElementType `type` makes interface elements.
    virtual bool isInterfaceElement(int type) const = 0;
    /// Whether the material at the 1-based position `material` of the list is an interface
    /// material. No answer when the list cannot tell: a verbatim XML material has no type code,
    /// so neither check holds it against the area and the solver judges it. A position that
    /// names no material is not an interface material.
    virtual std::optional<bool> isInterfaceMaterial(int material) const = 0;
};
