// The names of the change notifications that x-y plot objects post. The plot view and the
// inspector observe them; every name is spelled here once.
#pragma once

#include <QString>

namespace Wz {

// Any plot object (the colour and line width names are chosen per class).
inline const QString PlotColorChanged = QStringLiteral("WzPlotColorChanged");
// These constants are non-null, and changeProperty tests just that: giving an object one of them
// as its colour or line width name turns on both undo and posting for that property.
inline const QString PlotLineWidthChanged = QStringLiteral("WzPlotLineWidthChanged");
// Each string is the identifier with "Wz" in front. Using the constant lets the compiler catch a
// misspelling, which a repeated literal would not.
inline const QString FrameColorChanged = QStringLiteral("WzFrameColorChanged");
/// The frame's line width name has no "Changed".
inline const QString FrameLineWidth = QStringLiteral("WzFrameLineWidth");
inline const QString AxisColorChanged = QStringLiteral("WzAxisColorChanged");
// The public PlotLabels constructor gives this name to x and y titles alike. An observer must look
// at the posting object, for instance its ptag, to tell which title changed colour.
inline const QString AxisTitleColorChanged = QStringLiteral("WzAxisTitleColorChanged");
// Distinct from the axis title colour name; the protected PlotLabels constructor takes its names
// as parameters, so a subclass can supply different ones.
inline const QString TextColorChanged = QStringLiteral("WzTextColorChanged");

// Display list.
inline const QString ElementAddOrDelete = QStringLiteral("WzElementAddOrDelete");
inline const QString PlotCommentsChanged = QStringLiteral("WzPlotCommentsChanged");

// Data sets.
inline const QString ArrayDataChanged = QStringLiteral("WzArrayDataChanged");
inline const QString LineTypeChanged = QStringLiteral("WzLineTypeChanged");
inline const QString SymbolChanged = QStringLiteral("WzSymbolChanged");
inline const QString PatternChanged = QStringLiteral("WzPatternChanged");
inline const QString SymLineWidthChanged = QStringLiteral("WzSymLineWidthChanged");
inline const QString ErrBarLineWidthChanged = QStringLiteral("WzErrBarLineWidthChanged");
inline const QString SymSizeChanged = QStringLiteral("WzSymSizeChanged");
inline const QString ErrorBarSizeChanged = QStringLiteral("WzErrorBarSizeChanged");
inline const QString StatsToleranceChanged = QStringLiteral("WzStatsToleranceChanged");
inline const QString PlotNameChanged = QStringLiteral("WzPlotNameChanged");
inline const QString HideErrorBarsChanged = QStringLiteral("WzHideErrorBarsChanged");
inline const QString ErrorBarTypeChanged = QStringLiteral("WzErrorBarTypeChanged");
inline const QString SymFillTransparencyChanged = QStringLiteral("WzSymFillTransparencyChanged");
inline const QString BoxFillTransparencyChanged = QStringLiteral("WzBoxFillTransparencyChanged");
// PlotObject keeps one colour notification name, for its main colour. A further colour on the same
// object needs its own name to pass to changeProperty.
inline const QString SymLineColorChanged = QStringLiteral("WzSymLineColorChanged");
inline const QString ErrBarLineColorChanged = QStringLiteral("WzErrBarLineColorChanged");
// When a fill colour name is passed to PlotObject::changeFillColor, it is posted last, after the
// transparency has been brought into line. A colour with alpha 0.75 first sets transparency 0.25,
// then is stored opaque and announced.
inline const QString BoxFillColorChanged = QStringLiteral("WzBoxFillColorChanged");
inline const QString SymFillColorChanged = QStringLiteral("WzSymFillColorChanged");

// Text objects.
inline const QString PlotFontChanged = QStringLiteral("WzPlotFontChanged");
inline const QString FontPanelForObject = QStringLiteral("WzFontPanelForObject");
// Posted by PlotLabels::setLabel for axis titles after the new text is stored, and again when an
// undo step restores the old text. Typing alone does not post it; that only requests a redraw.
inline const QString AxisTitleChanged = QStringLiteral("WzAxisTitleChanged");
// Axis titles built with the public PlotLabels constructor post AxisTitleChanged instead, so
// observing this name does not cover them.
inline const QString LabelTextChanged = QStringLiteral("WzLabelTextChanged");
inline const QString PlotTextDragged = QStringLiteral("WzPlotTextDragged");

// Axis scales.
inline const QString IsLogChanged = QStringLiteral("WzIsLogChanged");
inline const QString AutomaticChanged = QStringLiteral("WzAutomaticChanged");
inline const QString WithZeroChanged = QStringLiteral("WzWithZeroChanged");
inline const QString TicksInsideChanged = QStringLiteral("WzTicksInsideChanged");
inline const QString TicksOutsideChanged = QStringLiteral("WzTicksOutsideChanged");
inline const QString ChangeAxisRange = QStringLiteral("WzChangeAxisRange");
// Not interchangeable with ChangeAxisRange, though both are plain QString constants and the
// compiler accepts either.
inline const QString AxisChanged = QStringLiteral("WzAxisChanged");

// Frame.
inline const QString FrameTickSize = QStringLiteral("WzFrameTickSize");
// Like FrameTickSize and FrameLineWidth, this string has no "Changed" ending.
inline const QString PatternSpacing = QStringLiteral("WzPatternSpacing");
inline const QString MajorTicksChanged = QStringLiteral("WzMajorTicksChanged");
inline const QString MinorTicksChanged = QStringLiteral("WzMinorTicksChanged");
inline const QString AxisStyleChanged = QStringLiteral("WzAxisStyleChanged");
inline const QString AxesLabelsChanged = QStringLiteral("WzAxesLabelsChanged");
inline const QString OriginChanged = QStringLiteral("WzOriginChanged");
inline const QString TickColorChanged = QStringLiteral("WzTickColorChanged");
inline const QString BackgroundColorChanged = QStringLiteral("WzBackgroundColorChanged");
inline const QString BackgroundTransparencyChanged = QStringLiteral("WzBackgroundTransparencyChanged");
inline const QString SepEdgeColorChanged = QStringLiteral("WzSepEdgeColorChanged");
inline const QString EdgeBackgroundColorChanged = QStringLiteral("WzEdgeBackgroundColorChanged");
inline const QString EdgeBackgroundTransparencyChanged = QStringLiteral("WzEdgeBackgroundTransparencyChanged");

} // namespace Wz
