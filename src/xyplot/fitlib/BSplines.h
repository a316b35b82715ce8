// Cubic B-splines of the fitting library: interpolation through points, least-squares
// smoothing with equal intervals, and evaluation of a spline or its derivatives. Knot and
// coefficient vectors are library vectors (NumericArrays.h); a cubic spline of N coefficients
// has N + 4 knots. Routines that fail answer false (or 0) with the last error set, and release
// the outputs they had made.
#pragma once

/// The basis function B(i, k) of degree k at x over the knots, by the Cox-de Boor recursion;
/// n is the number of basis functions, whose last one is closed at the right end.
double BSplineBasis(int i, int k, const double *knots, int n, double x);
/// The derivative of B(i, k) divided by the degree k.
double BSplineBasisDerivative(int i, int k, const double *knots, int n, double x);

/// The cubic spline v(t) through the (four or more) points (t_j, v_j) with not-a-knot ends.
bool SplineInterpolateSolve(const double *t, const double *v, double **coefficients,
                            double **knots);
/// Two splines x(t) and y(t) through the points over t = 0, 1, ... n - 1, sharing one knot vector.
bool SplineInterpolate(const double *x, const double *y, double **xCoefficients,
                       double **yCoefficients, double **knots);
/// The cubic spline v(t) through the points with its first derivative given at both ends.
bool SplineInterpolateSlopesSolve(const double *t, const double *v, double **coefficients,
                                  double **knots, double startSlope, double endSlope);
/// As SplineInterpolate, with the slopes dy/dx given at the first and the last point.
bool SplineInterpolateSlopes(const double *x, const double *y, double **xCoefficients,
                             double **yCoefficients, double **knots, double startSlope,
                             double endSlope);

/// The least-squares cubic spline y(x) with `intervals` equal intervals between the first and
/// the last x; x must be sorted ascending.
bool SplineSmooth(const double *x, const double *y, int intervals, double **coefficients,
                  double **knots);

/// The spline (derivative 0) or its derivative of that order (0 or more) at VectorLength(out)
/// equally spaced points from the first to the last end knot, into out.
bool SplineEvaluatePoints(const double *coefficients, const double *knots, double *out,
                          int derivative);
/// Coefficient i of the spline's derivative of order r - 1 (r = 1 is the spline itself), for
/// splines of degree k.
double SplineDerivativeCoefficient(int i, int r, int k, const double *coefficients,
                                   const double *knots);
/// The spline or a derivative at x; 0 outside the knots. `error` is set (and 0 answered) when
/// the knots or the derivative order do not fit.
double SplineValueAt(const double *coefficients, const double *knots, int derivative,
                     bool &error, double x);
