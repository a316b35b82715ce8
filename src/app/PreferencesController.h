// What the preferences window does to the user defaults: every change is stored at once, the
// colour-spectrum settings are kept in step and the open plot windows are told through the
// five change notifications. Also resolves the solver and DTD paths.
#pragma once

#include <QColor>
#include <QString>

class PreferencesController
{
public:
    // The notifications the plot windows observe, posted with no object after the change is
    // stored.
    static const QString ChangeMovie;
    static const QString ChangeParticleShape;
    static const QString ChangeSpectrum;
    static const QString ChangeDensity;
    static const QString ChangeContoursMesh;

    /// Sets or clears one bit of a display-option key ("Element Options", "Material Point
    /// Options", ...): the particle shape bits 2 and 64 of "Material Point Options" post
    /// ChangeParticleShape, every other bit ChangeMovie.
    static void changeBit(const QString &key, int bit, bool on);
    /// The boolean settings that plot windows read when they open ("DTD Validation", "Save
    /// commands before analysis", "Check for Updates", "Global Ranges in Movies"): stored,
    /// nothing posted.
    static void changeBooleanSetting(const QString &key, bool on);
    /// Stores the colour, archived, under `key` and posts ChangeMovie (only posts when `key` is
    /// empty).
    static void changeColor(const QString &key, const QColor &color);

    /// The scheme cell with tag `tag` was chosen; the inversion is kept.
    static void changeSpectrumScheme(int tag);
    static void changeSpectrumInvert(bool on);
    /// The number of contours typed (truncated to an integer).
    static void changeNumberOfContours(double value);
    static void changeBrightness(float brightness);
    /// Stores the sub-element density (0 becomes 1, a negative value its absolute value) and
    /// answers the value stored, for the field to show.
    static int changeDensity(int value);
    /// "Movie Width" or "Movie Height"; nothing posted (movie windows read them when they open).
    static void changeDimension(bool width, double value);
    /// The displaced-mesh contours row: 1 on, 0 off.
    static void changeShowContours(int row);

    /// The path key of a "choose" button: 0 "FEA Code Path", 1 "MPM Code Path", 2 "FEA DTD File
    /// Path or URL", 3 "DTD File Path or URL"; empty for any other tag.
    static QString keyForBinaryTag(int tag);
    /// Asks for the program or DTD file of the tag with an open panel; stores and answers the
    /// path with the home folder written "~", or null when the panel was cancelled.
    static QString chooseBinaryPath(int tag);
    /// Stores a path field as typed.
    static void storePath(const QString &key, const QString &text);

    /// The file path of "MPM Code Path", "FEA Code Path", "DTD File Path or URL" or "FEA DTD
    /// File Path or URL": a stored path standardised ("~" expanded, "." and ".." resolved), or
    /// for "$(bundle)" the solver or DTD file in the application's binaries folder. Null when
    /// the key holds nothing or the binaries folder is missing.
    static QString pathForBinary(const QString &key);

    /// The scheme cell of a scheme number: schemes 1 to 5 are rows 0 to 4 of column 0, 6 and up
    /// rows 0, 1, ... of column 1; false for a scheme below 1 (no cell).
    static bool schemeCell(int scheme, int *row, int *column);
    /// The scheme tag of a cell.
    static int schemeForCell(int row, int column) { return column == 0 ? row + 1 : row + 6; }
};
