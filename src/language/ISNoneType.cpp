/*
 * Makes none values and answers one attribute word, "class"; for other words the null string means
 * there is no such attribute.
 */
#include "language/ISNoneType.h"

#include "language/RunServerInterface.h"

std::shared_ptr<ISNoneType> ISNoneType::none()
{
    return std::make_shared<ISNoneType>();
}

QString ISNoneType::wqis_getAttribute(const QStringList &atoms, qsizetype index, RunServerInterface &sender)
{
    if (sender.grabAtom(atoms, index) == QLatin1StringView("class"))
        return QStringLiteral("none");
    return QString();
}
