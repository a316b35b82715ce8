// The fitting library's last error: one process-wide text that a failing routine replaces and
// that the caller reads right after the failure.
#pragma once

#include <QString>

/// Forgets the last error; none afterwards.
void ClearNumericError();
/// The same as ClearNumericError.
void ClearNumericErrorCopy();
/// Keeps a copy of the text as the last error.
void SetNumericError(const QString &text);
/// The last error text, or an empty text when there is none.
QString NumericErrorMessage();
