// Dense linear algebra of the fitting library: LU decomposition with partial pivoting,
// substitution, inversion and polynomial least squares. Sizes come from the records
// themselves (see NumericArrays.h); failures answer false or null with the last error set.
#pragma once

/// LU decomposition (Crout, implicit row scaling) of a row permutation of the square A, in
/// place. indx receives the row interchanges and d their parity (+1 or -1).
bool Ludcmp(double **a, int *indx, double &d);
/// Solves A x = b with the decomposition from Ludcmp; b is replaced by x.
bool Lubksb(const double *const *a, const int *indx, double *b);
/// Ludcmp and Lubksb: b becomes the solution and A its decomposition.
bool LUSolve(double **a, double *b);
/// The inverse of the square A as a new matrix; A is released on success and stays with the
/// caller (decomposed) on failure, when null is answered.
double **InvertMatrix(double **a);
/// The m + 1 least-squares coefficients c0 to cm (constant first) of a polynomial of order m
/// through the first min(length of x, length of y) points, from the normal equations.
double *PolynomialFit(const double *x, const double *y, int m);
