// What the archive files of one results set hold: the two flag strings, the record sizes and
// version they imply, and (derived once per file) where every field of a record sits.
#pragma once

#include "results/ArchiveOrderIndex.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>


class ResultsDocument;
class ZVUnits;

/// One per results document. Decoders take it by reference and never keep it; a reader on
/// another thread (the time plots) works on its own copy, since examining a file writes
/// `version`, the sizes and the layout below.
struct ArchiveFormat
{
    /// Particle flag string (NUL-terminated; see ArchiveOrderIndex).
    char mpmOrder[50] = {};
    /// Crack flag string (NUL-terminated).
    char crackOrder[20] = {};
    /// Bytes of every record, the larger of the two below; 0 marks flag strings this reader
    /// cannot read.
    qint64 recSize = 0;
    qint64 mpmRecSize = 0;
    qint64 crackRecSize = 0;
    /// Version of the archive file examined last; 0 when it cannot be read with this format.
    qint32 version = 0;
    /// FEA results: 'Y' or 'N' per result table (nodal displacements, average nodal stresses,
    /// element stresses, element nodal forces, strain energies, interface elements).
    char feaResults[10] = {'N', 'N', 'N', 'N', 'N', '\0'};
    /// A time factor the decoders do not use.
    double timeScale = 1.0;
    bool is3D = false;
    /// The document's units (not owned); every conversion factor of the decoders comes from it.
    const ZVUnits *units = nullptr;
    /// The owning document (not owned); the archive root of the side files.
    ResultsDocument *doc = nullptr;
    /// The run archived 3D crack surfaces.
    bool has3DSurfaces = false;

    /// Where the fields of a particle record sit, in bytes from the record start; -1 for a
    /// block the flag string does not announce. Derived by MPMArchive::getJustArchiveSize.
    struct ParticleLayout
    {
        bool reversed = false;
        /// Doubles of a position or vector (2 or 3), of a tensor (4 or 6), and of the blocks
        /// that hold z alone in 2D (1 or 3).
        int axes = 2;
        int tensor = 4;
        int perAxis = 1;
        int thickness = 24;
        int angleY = -1;
        int angleX = -1;
        int position = 32;
        int origPosition = -1;
        int velocity = -1;
        int stress = -1;
        int strain = -1;
        int plasticStrain = -1;
        int oldOrigPosition = -1;
        int workEnergy = -1;
        int deltaTemp = -1;
        int plastEnergy = -1;
        int shear = -1;
        int strainEnergy = -1;
        int concentration = -1;
        int heatEnergy = -1;
        int elementCrossings = -1;
        int rotStrain = -1;
        int damageNormal = -1;
        int spinMomentum = -1;
        int spinVelocity = -1;
        /// The selected material histories in record order: offset and 1-based number.
        int historyCount = 0;
        int historyOffset[19] = {};
        int historyNumber[19] = {};
    };

    /// Where the fields of a crack record sit; -1 for a block not announced.
    struct CrackLayout
    {
        bool reversed = false;
        bool oldLayout = false;
        int axes = 2;
        int position = 16;
        int origPosition = 32;
        int surfaceElement[2] = {48, 68};
        int surfacePosition[2] = {52, 72};
        int jIntegral = -1;
        int stressIntensity = -1;
        int cohesiveZone = -1;
        int tractionCount = 0;
        int tractionOffset[10] = {};
        int tractionNumber[10] = {};
    };

    ParticleLayout particleLayout;
    CrackLayout crackLayout;

    /// The conversion factors of the decoders, read from `units` (all 1 without units).
    struct Factors
    {
        double mass = 1.0;
        double length = 1.0;
        double velocity = 1.0;
        double mpmStress = 1.0;
        double strain = 1.0;
        double energy = 1.0;
        double time = 1.0;
        double outputERR = 1.0;
        double outputSI = 1.0;
        double outputForce = 1.0;
        double outputLength = 1.0;
    };
    Factors factors() const;

    /// Stores a flag string; false, leaving the field as it was, when the text does not fit.
    bool setMpmOrder(QByteArrayView text) { return storeOrder(mpmOrder, sizeof mpmOrder, text); }
    bool setCrackOrder(QByteArrayView text) { return storeOrder(crackOrder, sizeof crackOrder, text); }
    QByteArray mpmOrderText() const { return QByteArray(mpmOrder, qsizetype(qstrnlen(mpmOrder, sizeof mpmOrder - 1))); }
    QByteArray crackOrderText() const { return QByteArray(crackOrder, qsizetype(qstrnlen(crackOrder, sizeof crackOrder - 1))); }

    /// The character at a position, 'N' beyond the end of the string.
    char mpmFlag(int position) const { return flagAt(mpmOrder, sizeof mpmOrder, position); }
    char crackFlag(int position) const { return flagAt(crackOrder, sizeof crackOrder, position); }
    /// Whether a bit-set character selects value `bit` (0-based) of its group: 'N' none, 'Y'
    /// the first alone, any other character those of its low bits that are set.
    static bool selects(char flag, int bit)
    {
        if (flag == 'N')
            return false;
        if (flag == 'Y')
            return bit == 0;
        return (static_cast<unsigned char>(flag) >> bit) & 1u;
    }

    /// The position holds 'Y'.
    bool hasParticleBlock(int position) const { return mpmFlag(position) == 'Y'; }
    bool hasCrackBlock(int position) const { return crackFlag(position) == 'Y'; }

private:
    static bool storeOrder(char *field, size_t capacity, QByteArrayView text)
    {
        if (size_t(text.size()) >= capacity || text.contains('\0'))
            return false;
        std::fill(field, field + capacity, '\0');
        std::copy(text.begin(), text.end(), field);
        return true;
    }
    static char flagAt(const char *order, size_t capacity, int position)
    {
        if (position < 0 || size_t(position) >= capacity)
            return 'N';
        for (int i = 0; i < position; ++i) {
            if (order[i] == '\0')
                return 'N';
        }
        return order[position] == '\0' ? 'N' : order[position];
    }
};
