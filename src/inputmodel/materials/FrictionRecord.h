// One contact, friction or imperfect-interface entry of a material toward another material.
#pragma once

#include <QtGlobal>

/// Written as a Friction child of the material. A contact entry names a contact-law material; a
/// friction entry holds a coefficient; an interface entry is marked by the coefficient 11 and holds
/// the three stiffnesses.
struct FrictionRecord
{
    /// Coefficient that marks an imperfect-interface entry (any coefficient above 10 does).
    static constexpr double interfaceMark = 11.0;

    /// Contact-law material number (1-based) of a contact entry; -1 for friction and interface.
    qint32 law = -1;
    /// Number (1-based) of the other material.
    qint32 mat = 0;
    /// Friction coefficient (0 none, -5 stick, -20 ignore or single), or interfaceMark.
    double coefficient = 0.0;
    /// Normal stiffness in tension.
    double Dn = 0.0;
    /// Normal stiffness in compression.
    double Dnc = 0.0;
    /// Tangential stiffness.
    double Dt = 0.0;
};
