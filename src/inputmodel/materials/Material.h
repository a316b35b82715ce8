// One material of an analysis: the base of every material class. It takes the property lines of a
// material block, writes its Material element into the solver input, and rebuilds itself from the
// "DEFINED MATERIALS" section of a results file.
#pragma once

#include "inputmodel/materials/FrictionRecord.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class XMLElement;
class XMLNode;

/// Display colour of a material's particles; components run from 0 to 1.
struct MaterialColor
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    bool operator==(const MaterialColor &) const = default;
};

/// A plain Material serves every type code without a class of its own; the subclasses look at
/// their own keywords, fields and lines first and hand the rest here.
class Material
{
public:
    /// Crack propagation fields at or above this mean "set" (criterion and direction).
    static constexpr qint64 notSet = -1;
    /// Any particle damping at or below this means "not set".
    static constexpr double dampingNotSet = -1e12;

    /// A material with the defaults: density 1, nothing else set. The name is kept as given.
    Material(const QString &matID, const QString &name, int type);
    /// The material "material ID" named "material name" of code 1.
    Material();
    virtual ~Material();
    Material(const Material &) = delete;
    Material &operator=(const Material &) = delete;

    /// The text by which commands refer to the material.
    const QString &matID() const { return m_matID; }
    void setMatID(const QString &matID) { m_matID = matID; }
    const QString &name() const { return m_name; }
    /// Keeps the text, except that a heading-style name ("Material 3: Steel") keeps only what
    /// follows the colon and the character after it.
    void setName(const QString &name);
    /// The MaterialTypeCode.
    int matType() const { return m_matType; }
    const std::optional<MaterialColor> &color() const { return m_color; }
    void setColor(const MaterialColor &color) { m_color = color; }
    /// XML lines of the properties that pass through; null until the first one.
    const QString &mpmXML() const { return m_mpmXML; }
    void setMpmXML(const QString &xml) { m_mpmXML = xml; }
    double rho() const { return m_rho; }
    qint64 criterion() const { return m_criterion; }
    qint64 direction() const { return m_direction; }
    qint64 traction() const { return m_traction; }
    qint64 altcriterion() const { return m_altcriterion; }
    qint64 altdirection() const { return m_altdirection; }
    qint64 alttraction() const { return m_alttraction; }
    double kCond() const { return m_kCond; }
    double diffCon() const { return m_diffCon; }
    double matDamping() const { return m_matDamping; }
    double matPIC() const { return m_matPIC; }
    /// Contact, friction and interface entries, newest first.
    const std::vector<FrictionRecord> &lastFriction() const { return m_lastFriction; }

    /// One property line: `name` is the keyword in lower case, `value` the argument as a number,
    /// `valid` whether the whole argument reads as a number, `strValue` the argument text (null
    /// when none), `cmd` the line's words (word 0 the keyword as typed). False when the property is
    /// not allowed or its value is not acceptable.
    virtual bool addProp(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd);
    /// addProp, with the message to report when it refuses the line: null on success, a message
    /// naming the keyword when it cannot become an element name, else "Invalid material property
    /// for %@ material found." with the display name.
    QString addPropertyLine(const QString &name, double value, bool valid, const QString &strValue,
        const QStringList &cmd);
    /// Sets one crack propagation field by its word ("criterion", "altcriterion", "direction",
    /// "altdirection", "traction", "alttraction"); other words are ignored.
    void setProp(const QString &name, qint64 value);
    /// Appends "\n    <tag>value</tag>" to the pass-through text.
    void appendMpmXML(const QString &tag, double value);

    /// Adds a contact entry naming the contact-law material `law` toward material `other`.
    void setContact(int law, int other);
    /// Adds a friction entry toward material `other`.
    void setMatToMatFriction(double coefficient, int other);
    /// Adds an imperfect-interface entry toward material `other`.
    void setMatToMatInterfaceDt(double Dt, double Dnt, double Dnc, int other);

    /// Appends this material's Material element to `parent` for the AnalysisType `np`. Not const:
    /// some classes store the values they derive while writing.
    virtual void addToNode(XMLNode *parent, int np);
    /// Appends the white space before the element to `parent` and returns the element with the
    /// attributes and children common to all materials, not yet appended, for the class to fill.
    virtual std::unique_ptr<XMLElement> beginAddToNode(XMLNode *parent, int np);
    /// Appends one Friction child per contact entry, newest first.
    void addCustomMMFriction(XMLElement *element) const;

    /// Reads the properties from the text of a results file's materials section, starting at
    /// `index` (the line after the material's heading and type lines); `np` is the results'
    /// AnalysisType. False when the properties are corrupted.
    virtual bool decodeData(const QString &text, int index, int np);
    /// Sets the n values to 0, then reads the number after each of the first n "=" of the line.
    static void decodeFields(QStringView line, double *values, int n);

    /// Display name of the material's type.
    virtual QString materialType() const;
    virtual bool isRigid() const;
    /// True exactly for code 5 (the FEA interface material).
    bool isInterfaceMaterial() const;
    /// Whether the archived alternate strain may serve as plastic strain for gradients; never for
    /// results whose file names its units.
    bool hasPlasticStrainForGradient(bool unitsNamedInFile) const;
    /// What the archived alternate strain of this type holds: 1 plastic strain, 2 the elastic left
    /// Cauchy-Green tensor, 0, 3 or 4 other contents.
    int AltStrainContains() const;

protected:
    /// A keyword of a class's own table and the field its number sets.
    template <class Owner>
    struct KeywordField
    {
        const char *keyword;
        double Owner::*field;
    };
    /// Sets the field that `name` names in `fields`; false when the table has no such keyword.
    template <class Owner, std::size_t N>
    static bool setKeywordField(Owner &owner, const QString &name, double value, const KeywordField<Owner> (&fields)[N])
    {
        for (const KeywordField<Owner> &entry : fields) {
            if (name == QLatin1String(entry.keyword)) {
                owner.*entry.field = value;
                return true;
            }
        }
        return false;
    }

    void setRho(double rho) { m_rho = rho; }

    /// Appends "\n\n  " to `parent` and makes the Material element with its Type and Name.
    std::unique_ptr<XMLElement> startElement(XMLNode *parent) const;
    /// The element finished: "\n  " inside it, then the element appended to `parent`.
    static void endAddToNode(XMLNode *parent, std::unique_ptr<XMLElement> element);
    /// A child holding a number ("%.8g"), preceded by "\n    ".
    static void writeNumber(XMLElement *element, const QString &tag, double value);
    /// A child holding an integer ("%d"), preceded by "\n    ".
    static void writeInteger(XMLElement *element, const QString &tag, qint64 value);
    /// A child holding a text typed by the user (escaped), preceded by "\n    ".
    static void writeText(XMLElement *element, const QString &tag, const QString &text);
    /// An empty child, preceded by "\n    ".
    static void writeEmpty(XMLElement *element, const QString &tag);
    /// Takes the expansion, diffusion and conduction keywords of the isotropic classes ("a" or
    /// "alpha", "beta", "d", "kcond"); false when the keyword is none of them.
    bool takeThermalProp(const QString &name, double value, double &a, double &beta);
    /// Writes alpha, then beta (MPM only), D and kCond, each when 0 or more; with
    /// `transportMPMOnly` D and kCond are written only in MPM as well.
    void writeThermalProps(XMLElement *element, double a, double beta, int np, bool transportMPMOnly) const;
    /// The colour as a color child with red, green, blue and, when asked, alpha.
    void writeColor(XMLElement *element, bool withAlpha) const;
    /// The integer part of `value` (towards zero), held to the 32-bit range; 0 for not-a-number.
    static int integerPart(double value);
    /// Where line `n` (1 the line at `index`) of a section text starts.
    static int lineStart(const QString &text, int index, int n);
    /// The fields of line `n` (1 the line at `index`).
    static void decodeLine(const QString &text, int index, int n, double *values, int count);

private:
    /// The pass-through text, made with room for a few elements on first use.
    QString &mpmText();
    /// Appends "\n    <tag>content</tag>" to the pass-through text.
    void appendMpmElement(const QString &tag, const QString &content);
    /// Appends a pass-through element for a property no class takes; false when the keyword as
    /// typed cannot be an element name.
    bool passThrough(const QString &name, double value, bool valid, const QString &strValue, const QStringList &cmd);
    bool decodeColor(QStringView line);

    QString m_matID;
    QString m_name;
    std::optional<MaterialColor> m_color;
    int m_matType;
    /// Density (MPM).
    double m_rho = 1.0;
    qint64 m_criterion = notSet;
    qint64 m_direction = notSet;
    /// Traction-law material number for crack growth; 0 none.
    qint64 m_traction = 0;
    qint64 m_altcriterion = notSet;
    qint64 m_altdirection = notSet;
    qint64 m_alttraction = 0;
    /// Thermal conductivity; below 0 none.
    double m_kCond = -1.0;
    /// Diffusion constant; below 0 none.
    double m_diffCon = -1.0;
    std::vector<FrictionRecord> m_lastFriction;
    QString m_mpmXML;
    double m_matDamping = -1.1e12;
    /// PIC damping fraction; below 0 none.
    double m_matPIC = -1.0;
    /// Set by passThrough when it refuses a keyword, so that addPropertyLine can say why.
    bool m_refusedKeyword = false;
};
