// The small 3x3 matrix of the particle model: deformation gradients, stretch and strain
// tensors, rotations and eigenvector frames. A 2D matrix uses only its in-plane block and the
// zz entry, which halves the work of plane problems.
#pragma once

#include "inputmodel/geometry/Point3.h"

#include <QString>

class Matrix3
{
public:
    /// All zeros, 2D.
    Matrix3() = default;

    /// All zeros, 2D.
    Matrix3 &init();
    /// The other matrix's flag and in-plane entries; its off-plane entries only when it is 3D.
    Matrix3 &initWithMatrix3(const Matrix3 &other);

    /// Every entry x; the matrix is 2D exactly when x is 0.
    void set(double x);
    /// One entry, without touching the 2D flag.
    void setRow(int row, int column, double value);
    /// The five in-plane entries; the other four become 0 and the matrix 2D.
    void setM00(double m00, double m01, double m10, double m11, double m22);
    /// All nine entries, row by row; the matrix becomes 3D.
    void set3D(double m00, double m01, double m02, double m10, double m11, double m12,
               double m20, double m21, double m22);
    double row(int row, int column) const { return m[row][column]; }

    bool is2D() const { return m_is2D; }
    void setIs2D(bool is2D) { m_is2D = is2D; }

    Matrix3 Transpose() const;
    /// self = self · other.
    void times(const Matrix3 &other);
    /// self = self − other.
    void subtract(const Matrix3 &other);
    /// self = R · self · Rᵀ.
    void RMRT(const Matrix3 &r);
    /// The left polar decomposition self = V · R; R only when asked for.
    void LeftDecompose(Matrix3 &v, Matrix3 *r = nullptr) const;

    /// The eigenvalues of the symmetric matrix. 2D: the in-plane pair (larger magnitude first)
    /// and m22. 3D: in closed form, the largest, then the smallest, then the middle one.
    Point3 Eigenvalues() const;
    /// The unit eigenvectors as the columns of `vectors`. 2D: `values` must hold the
    /// eigenvalues and comes back with the in-plane pair larger first; 3D: `values` comes back
    /// with the eigenvalues in the order of the columns.
    void Eigenvectors(Matrix3 &vectors, Point3 &values) const;

    double determinant() const;
    /// Writes the title and the rows to the log, for debugging.
    void display(const QString &title) const;

private:
    bool m_is2D = true;
    double m[3][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
};
