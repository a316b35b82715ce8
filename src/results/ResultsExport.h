// What the two exports of an MPM results set hand to their child processes: the tar command
// line that packs the results file, its side files and its archives, and the command line of
// the particle-data extraction tool with the quantities the user asked for; and the quantity
// names and the default request the extraction sheet offers for an archive format.
#pragma once

#include <QString>
#include <QStringList>

struct ArchiveFormat;

class ResultsExport
{
public:
    /// The program that packs a results set.
    static const QString TarPath; // "/usr/bin/tar"

    /// The working folder of the packing: the folder of the results file `root`.
    static QString archiveFolder(const QString &root);
    /// [tar, "-c", "-f", output, "-z", "-v", the results file's name, every extra file, every
    /// archive file], each file relative to the results folder.
    static QStringList tarArguments(const QString &output, const QString &root, const QStringList &archives,
                                    const QStringList &moreArchives);
    /// A file as a member name relative to `folder`: the folder and its slash removed when the
    /// path lies in it. A name that would read as an option starts with "./".
    static QString memberName(const QString &path, const QString &folder);

    /// The quantity names of the extraction pop-up for an archive format.
    static QStringList quantityNames(const ArchiveFormat &format);
    /// The request of the default-set button.
    static QString defaultQuantitySet(const ArchiveFormat &format);
    /// The request with `title` added as a new last line, unless the request already holds it
    /// as a line: its first occurrence is followed by a line end or the end of the text.
    static QString addQuantity(const QString &request, const QString &title);

    /// The tool's command line: [tool, "-VPs", "-o", root, the request, the archive names];
    /// a request line beginning '-' gives its one or two words, any other line "-q" and the
    /// line. Null on success; the message when a dash line has more than two words.
    static QString extractArguments(const QString &tool, const QString &root, const QString &commands,
                                    const QStringList &archives, QStringList &arguments);
    /// The extraction tool beside the MPM solver at `solverPath`.
    static QString extractToolPath(const QString &solverPath);
};
