// Eigen solvers for small symmetric matrices: the rotation that diagonalises a 2x2 block, and
// Householder tridiagonalisation followed by the QL algorithm with implicit shifts for 3x3.
// The particle model reaches them through Matrix3.
#pragma once

/// The unit eigenvector (cs, sn) of the larger eigenvalue of the symmetric [[a, b], [b, c]].
/// The two eigenvalues come in any order and go out larger first.
void SymmetricEigenvectors2x2(double &lambda1, double &lambda2, double &cs, double &sn,
                              double a, double b, double c);
/// Forwards to SymmetricEigenvectors2x2.
void SymmetricEigenvectors2x2Entry(double &lambda1, double &lambda2, double &cs, double &sn,
                                   double a, double b, double c);

/// Householder reduction of the symmetric A (its upper triangle is read) to the tridiagonal
/// form with diagonal d and off-diagonal e, A = Q·T·Qᵀ.
void Tridiagonalize3x3(const double (&a)[3][3], double (&q)[3][3], double (&d)[3], double (&e)[2]);

/// Eigenvectors (the columns of q) and eigenvalues w (in the order of the columns) of the
/// symmetric A (upper triangle read). Answers 0, or -1 when an eigenvalue did not converge in
/// 30 sweeps; q and w then hold the partial result.
int SymmetricEigen3x3QL(const double (&a)[3][3], double (&q)[3][3], double (&w)[3]);
/// Forwards to SymmetricEigen3x3QL.
int SymmetricEigen3x3Entry(const double (&a)[3][3], double (&q)[3][3], double (&w)[3]);
