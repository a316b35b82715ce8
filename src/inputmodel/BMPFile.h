// An image region: material points described by a gray-level image instead of shapes. It stands
// in the run's region list beside the regions and writes its own BMP element.
#pragma once

#include "inputmodel/Intensity.h"
#include "inputmodel/RegionPiece.h"
#include "inputmodel/geometry/Point3.h"

#include <QString>

#include <variant>
#include <vector>

class XMLNode;

class BMPFile
{
public:
    /// A gray-level range, or a rotation step from a Rotate command, in command order.
    using Entry = std::variant<Intensity, RegionPiece>;

    /// init: named "unnamed", width 1, height -1.
    BMPFile();
    /// initWithName: no scheme, no angle images, origin (0, 0, 0), not flipped, no entries. A
    /// width or height of -1e8 or below means not given.
    BMPFile(const QString &name, double width, double height);

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    /// The rotation scheme, one upper-case axis letter per angle image; null when none.
    const QString &scheme() const { return m_scheme; }
    void setScheme(const QString &scheme) { m_scheme = scheme; }
    /// The angle image at position 0 to 2 of the scheme (null when none; other positions are
    /// ignored).
    const QString &anglesFile(int position) const;
    void setAnglesFile(const QString &file, int position);
    void setMapOrigin(bool flipped, const Point3 &origin);
    void setPtsperside(qint32 ptsPerSide);
    void addIntensity(const Intensity &intensity) { m_intensities.emplace_back(intensity); }
    /// The same list, for the rotation steps, so a Rotate command serves regions and image
    /// regions alike.
    void addPiece(const RegionPiece &piece) { m_intensities.emplace_back(piece); }
    const std::vector<Entry> &intensities() const { return m_intensities; }

    /// Appends the BMP element to `parent` for analysis type `np` (12 is 3D).
    void addToNode(XMLNode *parent, int np) const;

private:
    QString m_name;
    QString m_scheme;
    QString m_anglesFile[3];
    double m_width = 1.0;
    double m_height = -1.0;
    Point3 m_mapOrigin;
    bool m_isFlipped = false;
    std::vector<Entry> m_intensities;
    bool m_hasRes = false;
    qint32 m_ptsPerSide = 0;
};
