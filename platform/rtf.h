#pragma once
// Rich text files (".rtf") for the remarks of stock records, the text preview and the
// templates of new text documents. Qt reads and writes no RTF, so this is the small part
// the programs need: paragraphs and line breaks, tabs, bold, italic, underline, font face,
// size and colour, the Windows-1252 escapes \'xx and the Unicode escapes \uN (with \ucN).
// Groups the reader does not know that are marked as optional ("{\*...}") and the
// destinations that hold no text (font and colour tables, style sheet, document info,
// pictures, headers and footers, fields' instructions) are skipped.
#include <QByteArray>

class QTextDocument;

namespace Rtf {

// Bounds of the reader: deeper group nesting than this is read as plain text of the
// enclosing group, so a hostile file cannot exhaust the stack.
constexpr int kTiefeGrenze = 200;

// Replaces the document's content with the text of the RTF bytes; false (document
// emptied) when the bytes do not begin with "{\rtf".
bool lesen(const QByteArray &rtf, QTextDocument &dokument);

// The document as RTF bytes (Windows-1252, \uN for characters outside it).
QByteArray schreiben(const QTextDocument &dokument);

// True when the bytes begin, after blanks, with "{\rtf".
bool istRtf(const QByteArray &daten);

} // namespace Rtf
