// The files an MPM run writes beside its results: archives, the input copy, global results.
#pragma once

#include "standins/TarvekMPM/MpmModel.h"
#include "standins/writer/ArchiveLayout.h"
#include "standins/writer/ResultsTextWriter.h"

#include <QList>
#include <QString>

namespace standin {

/// Writes every file of the archive root: one archive per archive time (the root followed by
/// the step number), the copy of the input (the root followed by "kvcmd") and, when the input
/// asks for global quantities, the global results file (the root followed by "global.txt").
/// The root is resolved against the input file's folder; with ArchiveRoot's unique='1' the
/// files go into the first numbered subfolder of the root's folder that does not exist yet.
class MpmArchives {
public:
    MpmArchives(const MpmModel &model, const InputElement &root, const QString &inputPath);

    /// The flag strings' error, or null.
    QString layoutError() const { return m_layout.error(); }
    /// Writes the files; the first error, or null.
    QString write();
    /// The archive list and, when written, the global results section.
    void writeSections(ResultsTextWriter &text) const;

private:
    QString writeGlobalResults(const QString &folder);

    const MpmModel &m_model;
    const InputElement &m_root;
    QString m_inputPath;
    ArchiveLayout m_layout;
    /// The root as the results text lists it, relative to the results folder.
    QString m_rootName;
    QList<ArchiveEntry> m_entries;
    QString m_globalFile;
};

} // namespace standin
