/*
 * Writes the output files of a model and then describes them to the results text. The constructor
 * only parses the layout flags; write() settles the root name, copies the input, writes one file
 * per scheduled archive and ends with the global table. Along the way it fills m_rootName,
 * m_entries and m_globalFile, which writeSections() reads, so write() has to come first. Failures
 * travel as strings, with a null string for success.
 */
#include "standins/TarvekMPM/MpmArchives.h"

#include "standins/TarvekMPM/SyntheticField.h"
#include "standins/writer/ArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace standin {

namespace {

const InputElement *mpmHeader(const InputElement &root)
{
    return root.child(u"MPMHeader");
}

// The fallback serves three cases alike: no header, no such element, or an element without text.
QByteArray flags(const InputElement &root, QStringView name, const char *fallback)
{
    const InputElement *h = mpmHeader(root);
    const InputElement *e = h ? h->child(name) : nullptr;
    return e && !e->text().isEmpty() ? e->text().toLatin1() : QByteArray(fallback);
}

} // namespace

// The model and the input tree are kept by reference, so both must outlive this object; the path
// is copied.
MpmArchives::MpmArchives(const MpmModel &model, const InputElement &root, const QString &inputPath)
    : m_model(model), m_root(root), m_inputPath(inputPath),
      m_layout(flags(root, u"MPMArchiveOrder", "iYYYYNNNNNNNNNNNNNNNNN"), flags(root, u"CrackArchiveOrder", "iYNNN"),
               model.header().isThreeD())
{
}

// Stops at the first failure and leaves the files written so far in place. Call it once per
// object, because m_entries is appended to and not cleared.
QString MpmArchives::write()
{
    const InputElement *header = mpmHeader(m_root);
    const InputElement *rootElement = header ? header->child(u"ArchiveRoot") : nullptr;
    QString root = rootElement && !rootElement->text().isEmpty() ? rootElement->text() : QStringLiteral("results/data.");
    const QDir inputFolder = QFileInfo(m_inputPath).absoluteDir();

    // With "results/data." and an existing folder "results/1", the root becomes "results/2/data.";
    // a root without a slash, such as "data.", becomes "1/data.".
    if (rootElement && rootElement->attribute(u"unique") == QLatin1String("1")) {
        const qsizetype slash = root.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash < 0 ? QString() : root.left(slash + 1);
        for (int n = 1;; ++n) {
            const QString candidate = folder + QString::number(n);
            if (!QFileInfo::exists(inputFolder.filePath(candidate))) {
                root = candidate + QLatin1Char('/') + root.mid(slash + 1);
                break;
            }
        }
    }
    // Stored after the numbered folder is chosen, since the global file name and the archive list
    // are both built from it.
    m_rootName = root;
    const QString rootPath = inputFolder.filePath(root);
    // For "results/data." the folder ends in "results" and the prefix is "data.", so step 100 goes
    // to "data.100".
    const QString folder = QFileInfo(rootPath).absolutePath();
    const QString prefix = QFileInfo(rootPath).fileName();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Cannot make the archive folder %1").arg(folder);

    // The copy of the input that travels with the archives.
    const QString copy = rootPath + QStringLiteral("kvcmd");
    // QFile::copy() does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(copy);
    if (!QFile::copy(m_inputPath, copy))
        return QStringLiteral("Cannot copy the input to %1").arg(copy);

    const SyntheticField field(m_model);
    const QList<ArchiveSchedule::Archive> &archives = m_model.schedule().archives();
    const double timeFactor = m_model.header().resultsTimeFactor();
    for (int k = 0; k < archives.size(); ++k) {
        const ArchiveSchedule::Archive &a = archives.at(k);
        const QString name = prefix + QString::number(a.step);
        // QSaveFile puts the data in place only on commit(), so a failed archive does not leave a
        // half-written file under its final name.
        QSaveFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("Cannot write the archive %1: %2").arg(file.fileName(), file.errorString());
        ArchiveWriter writer(&file, m_layout);
        for (const Particle &p : m_model.particles())
            writer.writeParticle(field.particle(p, a.time));
        for (const CrackPoint &c : m_model.cracks())
            writer.writeCrack(field.crack(c, a.time, k));
        QString error = writer.finish();
        // Commit only after the writer has finished without error; otherwise the pending data is
        // dropped with the file object.
        if (error.isNull() && !file.commit())
            error = file.errorString();
        if (!error.isNull())
            return QStringLiteral("Cannot write the archive %1: %2").arg(file.fileName(), error);
        // Listed only once the file is committed. The field above is evaluated in input time
        // units; the scaling applies to the listed time alone.
        m_entries.append({qint32(a.step), a.time * timeFactor, name});
    }
    return writeGlobalResults(folder);
}

QString MpmArchives::writeGlobalResults(const QString &folder)
{
    const InputElement *header = mpmHeader(m_root);
    const QList<const InputElement *> requests = header ? header->childrenNamed(u"GlobalArchive") : QList<const InputElement *>{};
    // m_globalFile stays empty here, which makes writeSections() leave out the global section.
    if (requests.isEmpty())
        return {};
    // Data table text: a "#setName" row of titles, then one row per time; column c holds
    // (c + 1) times the fraction of the run that has passed.
    QByteArray table = "#setName";
    for (const InputElement *r : requests)
        table += '\t' + r->attribute(u"type").toUtf8();
    table += '\n';
    const double fieldTime = m_model.schedule().fieldTime();
    for (double t : m_model.schedule().globalTimes(header)) {
        table += ResultsTextWriter::number(t * m_model.header().resultsTimeFactor());
        // t and fieldTime are both in input units, so the ratio needs no time factor. At t = 2 of
        // 4 the second column holds 2 * 2 / 4 = 1.
        for (qsizetype c = 0; c < requests.size(); ++c)
            table += '\t' + ResultsTextWriter::number((c + 1) * t / fieldTime);
        table += '\n';
    }
    const QString name = QFileInfo(m_rootName).fileName() + QStringLiteral("global.txt");
    QSaveFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size() || !file.commit())
        return QStringLiteral("Cannot write the global results %1: %2").arg(file.fileName(), file.errorString());
    // Without a slash lastIndexOf() gives -1 and left(0) is empty, so the name stands alone.
    const qsizetype slash = m_rootName.lastIndexOf(QLatin1Char('/'));
    m_globalFile = m_rootName.left(slash + 1) + name;
    return {};
}

void MpmArchives::writeSections(ResultsTextWriter &text) const
{
    if (!m_globalFile.isEmpty())
        text.globalResults(m_globalFile);
    text.archiveList(m_rootName, m_layout.mpmOrder(), m_layout.crackOrder(), m_entries, m_model.header().timeUnit);
}

} // namespace standin
