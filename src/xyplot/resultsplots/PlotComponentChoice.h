// How the choices of a results plot option sheet become one PlotComponent code: the quantity
// item's tag, the position in the tensor or numbered menu and the position in the vector menu,
// and which of those positions the results at hand allow.
#pragma once

struct ArchiveFormat;

struct PlotComponentChoice
{
    enum Family { Single, Tensor, Gradient, History, Traction, Vector, FEATensor, FEAVector, Expression };
    static Family family(int tag);

    /// Tag of the quantity item.
    int menuComponent = 1;
    /// Position in the tensor-name menu (0 to 8).
    int tensorPosition = 0;
    /// Tag of the selected item of a numbered menu (material and traction histories).
    int numberedTag = 0;
    /// Position in the vector menu (0 to 2).
    int vectorPosition = 0;

    /// The final code before the sheet's own adjustment.
    int theComponent() const;

    /// Whether a tensor-name item may be chosen for the quantity; `is3D` from the format.
    bool tensorTagValid(int tag, bool is3D) const;
    /// Whether a vector item may be chosen.
    bool vectorTagValid(int tag, bool is3D) const;
    /// Moves an invalid tensor or vector position to the first valid one of its menu.
    void makeComponentsValid(bool is3D);

    /// The tags of a numbered menu of n items (AddWzPlotPanel::setTensorComponentItems): n > 0
    /// tags 0 to 3, then position + 33; n < 0 the positions.
    static int numberedItemTag(int n, int position);

    /// The time-plot sheet's adjustment: any material option but one particle turns a density
    /// into its total.
    static int timePlotTotal(int code, int matNumOption);
};
