#pragma once

#include "platform/PdfDatei.h"
#include "platform/PdfText.h"

#include <vector>

// Fonts whose glyphs all have codes below 256 can take one byte per glyph:
// a code map of one-byte codes (code n is glyph n) replaces the font's
// "/Identity-H", and its text map is rewritten for one-byte codes.
namespace Pdf {

// Marks the fonts that take one-byte codes (Breiten::einByte) and notes the
// changes to their dictionaries and text maps, with the code map added
// once. Only a font with enough glyphs to pay for the code map, every
// reference to which comes from resources named once, by pages rewritten
// here (ressourcen).
void einByteWaehlen(const Datei &d, const std::unordered_map<int, int> &verweise,
                    const std::vector<std::pair<int, const Schriften *>> &ressourcen,
                    const Schriftnutzung &nutzung, std::unordered_map<int, std::optional<Breiten>> &breiten,
                    Aenderungen &aenderungen);

// Qt's text map of two-byte codes rewritten for one-byte codes: the code
// space, and the codes on the left of every range and character. Nothing
// when the map reads otherwise.
std::optional<std::string> einByteTextkarte(Text karte);

} // namespace Pdf
