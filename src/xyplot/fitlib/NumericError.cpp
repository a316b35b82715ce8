#include "xyplot/fitlib/NumericError.h"

namespace {

// Only the main thread runs the fits, so one plain text serves.
QString &lastError()
{
    static QString text;
    return text;
}

} // namespace

void ClearNumericError()
{
    lastError() = QString();
}

void ClearNumericErrorCopy()
{
    ClearNumericError();
}

void SetNumericError(const QString &text)
{
    lastError() = text;
}

QString NumericErrorMessage()
{
    const QString &text = lastError();
    return text.isNull() ? QStringLiteral("") : text;
}
