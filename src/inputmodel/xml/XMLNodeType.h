// The kinds of node of the XML writer tree.
#pragma once

#include <QtGlobal>

/// Node kinds, by the numbers the tree has always used. A value above EntityReference marks an
/// error node, which writes its raw data in place of markup. The solver input is built from Root,
/// Element, Text and WhiteSpace only: its prolog and DOCTYPE are written as plain text.
enum class XMLNodeType : qint32 {
    Root = 0,
    ProcessingInstruction = 1,
    Comment = 2,
    Doctype = 3,
    Element = 4,
    CData = 5,
    EntityDeclaration = 6,
    ElementDeclaration = 7,
    AttlistDeclaration = 8,
    NotationDeclaration = 9,
    Text = 10,
    WhiteSpace = 11,
    EntityReference = 12,
};
