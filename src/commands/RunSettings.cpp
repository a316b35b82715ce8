/*
 * Adds the starting entries of the two hashes that the header's member initializers leave empty.
 */
#include "commands/RunSettings.h"

#include "language/ISNoneType.h"

RunSettings::RunSettings()
{
    // QHash keys compare case-sensitively, so lookups need these lower-case spellings.
    static const char *const sections[] = {"header", "mpmheader", "end", "doctype", "mesh",
                                           "thermal", "customtasks", "gravity", "grid"};
    for (const char *section : sections)
        rawXML.insert(QString::fromLatin1(section), RawXMLData());
    scriptObjects.insert(QStringLiteral("None"), ScriptValue(ISNoneType::none()));
}
