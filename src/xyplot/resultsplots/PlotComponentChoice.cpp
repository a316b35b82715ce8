/*
 * Maps the menu choices of an option sheet to a single component code and checks which choices
 * suit 2D or 3D results. The family of the quantity's tag decides which of the stored positions is
 * added to that tag; the others are ignored. The validity tests build a trial choice with the
 * candidate position and judge the code it yields, so they depend on the same mapping. Positions
 * should be made valid before the code is taken, as the mapping itself knows nothing of the
 * dimension.
 */
#include "xyplot/resultsplots/PlotComponentChoice.h"

PlotComponentChoice::Family PlotComponentChoice::family(int tag)
{
    switch (tag) {
    case 1: case 7: case 13: case 87:
        return Tensor;
    case 96:
        return Gradient;
    case 79:
        return History;
    case 131:
        return Traction;
    case 19: case 29: case 54: case 66: case 110: case 113:
        return Vector;
    case 1002: case 1009: case 1015:
        return FEATensor;
    case 1006: case 1013: case 1019: case 1025: case 1027:
        return FEAVector;
    case 35: case 1022:
        return Expression;
    default:
        return Single;
    }
}

int PlotComponentChoice::theComponent() const
{
    const int m = menuComponent;
    switch (family(m)) {
    case Tensor: {
        // yx, zx and zy are the symmetric partners of xy, xz and yz.
        static const int symmetric[9] = {0, 1, 2, 3, 4, 5, 2, 4, 5};
        // Tag 7 with position 6 (yx) gives 7 + 2 = 9, the same code as xy. A position outside the
        // table counts as 0.
        const int p = tensorPosition >= 0 && tensorPosition < 9 ? symmetric[tensorPosition] : 0;
        return m + p;
    }
    case Gradient:
    case FEATensor:
        // No symmetry is applied here, so gradient position 6 gives 96 + 6 = 102, distinct from
        // position 2 with 98.
        return m + tensorPosition;
    case Vector:
    case FEAVector:
        return m + vectorPosition;
    case History:
    case Traction:
        return m + numberedTag;
    case Single:
    case Expression:
        break;
    }
    return m;
}

bool PlotComponentChoice::tensorTagValid(int tag, bool is3D) const
{
    if (tag >= 0 && tag <= 3)
        return true;
    // The initializers follow the declaration order of the fields; reordering those would silently
    // swap the positions.
    const int code = PlotComponentChoice{menuComponent, tag, numberedTag, vectorPosition}.theComponent();
    // A gradient is not symmetric: position 6 is valid in 2D too, and 3D allows all of 4 to 8.
    if (family(menuComponent) == Gradient && code >= 96 && code <= 104)
        return tag == 6 || (is3D && tag >= 4 && tag <= 8);
    return is3D && (tag == 4 || tag == 5);
}

bool PlotComponentChoice::vectorTagValid(int tag, bool is3D) const
{
    if (is3D)
        return tag >= 0 && tag <= 2;
    const int code = PlotComponentChoice{menuComponent, tensorPosition, numberedTag, tag}.theComponent();
    // For these codes 2D results have just the third component: with tag 66, position 2 gives 68
    // and is valid while 0 and 1 are not. Other vectors have the first two.
    const bool aboutZ = (code >= 66 && code <= 68) || (code >= 1027 && code <= 1029) || (code >= 110 && code <= 115);
    return aboutZ ? tag == 2 : tag == 0 || tag == 1;
}

void PlotComponentChoice::makeComponentsValid(bool is3D)
{
    const Family f = family(menuComponent);
    // Position 0 is valid for every tensor in both 2D and 3D, so no search is needed, unlike for
    // the vectors below.
    if ((f == Tensor || f == Gradient || f == FEATensor) && !tensorTagValid(tensorPosition, is3D))
        tensorPosition = 0;
    if ((f == Vector || f == FEAVector) && !vectorTagValid(vectorPosition, is3D)) {
        for (int tag = 0; tag < 3; ++tag) {
            if (vectorTagValid(tag, is3D)) {
                vectorPosition = tag;
                break;
            }
        }
    }
}

int PlotComponentChoice::numberedItemTag(int n, int position)
{
    // The tags jump after the fourth item: position 3 stays 3, position 4 becomes 37.
    if (n > 0)
        return position < 4 ? position : position + 33;
    return position;
}

int PlotComponentChoice::timePlotTotal(int code, int matNumOption)
{
    if (matNumOption == 0)
        return code;
    // None of the resulting codes is itself a case, so applying this twice changes nothing more.
    switch (code) {
    case 22: return 25;
    case 23: return 26;
    case 24: return 27;
    case 36: return 42;
    case 37: return 44;
    case 61: return 62;
    case 69: return 70;
    default: return code;
    }
}
