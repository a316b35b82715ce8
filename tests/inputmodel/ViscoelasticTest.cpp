/*
 * Checks how viscoelastic materials gather relaxation series from repeated property lines and
 * write them as XML. Code 7 keeps one series for shear and one for bulk, each with its own keys.
 * Codes 5 and 6 share the series keys among several properties, so there the order of the input
 * lines decides where a term belongs.
 */
#include "MaterialTestSupport.h"

#include <gtest/gtest.h>

using namespace MaterialTests;

TEST(Viscoelastic, IsotropicSeriesForShearAndBulk)
{
    // Values and times are collected in separate lists and paired by position; the longer list
    // sets the count. A missing time becomes 1, as for Gk 2 in the shear row, and a missing value
    // becomes 0, as for tauKk 4 in the bulk row.
    expectXml({
        {"defaults", 7, mpm, {}, {"<rho>1</rho>", "<G0>0.375</G0>", "<K>1.5</K>", "<alpha>40</alpha>"}},
        {"shear series, times short", 7, mpm, {{"gk", "1"}, {"gk", "2"}, {"tauk", "0.1"}},
            {"<rho>1</rho>", "<G0>0.375</G0>", "<ntaus>2</ntaus>", "<Gk>1</Gk>", "<tauk>0.1</tauk>", "<Gk>2</Gk>",
                "<tauk>1</tauk>", "<K>1.5</K>", "<alpha>40</alpha>"}},
        {"bulk series, values short", 7, mpm,
            {{"taukk", "3"}, {"taukk", "4"}, {"kk", "5"}, {"k", "2"}, {"g0", "1"}, {"beta", "0"}, {"d", "1"}, {"kcond", "2"},
                {"a", "9"}},
            {"<rho>1</rho>", "<G0>1</G0>", "<K>2</K>", "<ntausK>2</ntausK>", "<Kk>5</Kk>", "<tauKk>3</tauKk>",
                "<Kk>0</Kk>", "<tauKk>4</tauKk>", "<alpha>9</alpha>", "<beta>0</beta>", "<D>1</D>", "<kCond>2</kCond>"}},
        {"beta is MPM only", 7, fea, {{"beta", "1"}}, {"<G0>0.375</G0>", "<K>1.5</K>", "<alpha>40</alpha>"}},
    });
}

TEST(Viscoelastic, TransverselyIsotropicSeriesFollowTheirProperty)
{
    // A series line belongs to the property line most recently read. In the long row gk 8 follows
    // ell0, so it ends up as Pk 8 under ell0 with the default time 1, while tauk 6 follows en0 and
    // gets the default value 0. Properties are written in a fixed order, whatever the input order.
    // GT0 has a default of 0.375 and appears even when it is not given.
    expectXml({
        {"defaults", 5, mpm, {}, {"<rho>1</rho>", "<GT0>0.375</GT0>"}},
        {"a series after its property", 6, mpm, {{"ga0", "5"}, {"pk", "1"}, {"tauk", "2"}},
            {"<rho>1</rho>", "<GT0>0.375</GT0>", "<GA0>5</GA0>", "<ntaus>1</ntaus>", "<Pk>1</Pk>", "<tauk>2</tauk>"}},
        {"series before any property is accepted and dropped", 5, mpm, {{"pk", "1"}, {"tauk", "2"}, {"kt0", "3"}},
            {"<rho>1</rho>", "<GT0>0.375</GT0>", "<KT0>3</KT0>"}},
        {"every property with its series", 5, mpm,
            {{"ell0", "9"}, {"gk", "8"}, {"en0", "7"}, {"tauk", "6"}, {"kt0", "5"}, {"pk", "4"}, {"gt0", "3"}, {"pk", "2"},
                {"ga0", "1"}, {"tauk", "0.5"}},
            {"<rho>1</rho>", "<GT0>3</GT0>", "<ntaus>1</ntaus>", "<Pk>2</Pk>", "<tauk>1</tauk>", "<GA0>1</GA0>",
                "<ntaus>1</ntaus>", "<Pk>0</Pk>", "<tauk>0.5</tauk>", "<KT0>5</KT0>", "<ntaus>1</ntaus>", "<Pk>4</Pk>",
                "<tauk>1</tauk>", "<en0>7</en0>", "<ntaus>1</ntaus>", "<Pk>0</Pk>", "<tauk>6</tauk>", "<ell0>9</ell0>",
                "<ntaus>1</ntaus>", "<Pk>8</Pk>", "<tauk>1</tauk>"}},
        {"no isotropic properties of its own", 5, mpm, {{"alpha", "20"}, {"k", "3"}, {"beta", "1"}},
            {"<rho>1</rho>", "<alpha>20</alpha>", "<K>3</K>", "<beta>1</beta>", "<GT0>0.375</GT0>"}},
    });
}
