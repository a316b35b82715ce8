// The fitting library's plain records: 1-based vectors and matrices of doubles that carry
// their own sizes, and 1-based int vectors.
//
// A vector of length n is a block of n + 1 doubles: element 0 holds n + 0.1 (so truncating it
// gives n), elements 1 to n the values. An int vector of length n is a block of n + 1 ints
// whose element 0 holds n + 1. A matrix is a table of rows + 1 row pointers: entry 0 points to
// a header of two doubles (rows + 0.1, columns + 0.1), entries 1 to rows to row vectors of
// length columns, so element (i, j) is a[i][j].
//
// A routine that answers a new vector or matrix hands it to the caller, who releases it with
// FreeVector, FreeIntVector or FreeMatrix. A failed allocation answers null (none) and sets the
// last error. Negative lengths count as 0.
#pragma once

double *NewVector(int n);
void FreeVector(double *v);
int VectorLength(const double *v);
/// Multiplies elements 1 to n by the factor.
void ScaleVector(double *v, double factor);
/// A new vector of length m holding the first min(m, n) values of v (v may be null); v is
/// released, also when the new vector cannot be made.
double *ResizeVector(double *v, int m);

int *NewIntVector(int n);
void FreeIntVector(int *v);
/// Element 0 of the int vector, that is its length + 1.
int IntVectorLength(const int *v);

double **NewMatrix(int rows, int columns);
void FreeMatrix(double **a);
int MatrixRows(const double *const *a);
int MatrixColumns(const double *const *a);
void MatrixSize(const double *const *a, int &rows, int &columns);

/// The columns × rows transpose.
double **TransposeMatrix(const double *const *a);
/// A·B, or null when A's columns differ from B's rows.
double **MultiplyMatrices(const double *const *a, const double *const *b);
/// A·v, or null when A's columns differ from v's length.
double *MultiplyMatrixVector(const double *const *a, const double *v);
