// The commands templates and example files among the application's resources, and which one
// an item of the New submenu makes a document from.
#pragma once

#include <QString>
#include <QStringList>

namespace AppResources {

/// The resource `name`.`type`: in the resources folder, else in its "examples" folder, where
/// the example commands files are kept; null when neither has it.
QString pathFor(const QString &name, const QString &type);

/// The titles the resource "examples.txt" lists, one a line (blank lines skipped); empty
/// without the resource.
QStringList exampleTitles();

/// The resource a New item makes its document from: the three templates by their titles, an
/// example by a title of at least 16 characters that begins "MPM Example" or "FEA Example"
/// (the name from the 15th character on, blanks as "_", type "kvcmd"); null when the title
/// names none or the resource is missing.
QString resourceForNewItem(const QString &title);

/// A resource's text, read as ASCII; null when it cannot be read.
QString readText(const QString &path);

} // namespace AppResources
