#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Qt's PDF writer places every glyph with a text operator of its own
// ("dx dy Td <glyph> Tj", one line per glyph), which makes up most of a
// printed sheet's bytes. PdfVerdichten rewrites the page contents of such a
// file: the glyphs of one run of text go out as one string behind one
// position ("dx dy Td (…) Tj", or "[(…) n (…)] TJ" where the font's widths
// and Qt's positions part, with the character spacing "Tc" that most of the
// font's glyphs take), and the page is compressed again. Pages share equal
// resource dictionaries, empty annotation lists are left out, and a font
// drawn often with codes below 256 may take one-byte codes (its encoding and
// text map rewritten to match). Everything else (objects, font widths,
// pictures, lines, order) stays byte for byte; the cross-reference table is
// written anew.
//
// The strings rely on the whole widths Qt states in the fonts, which every
// reader takes alike; a glyph lands within a tenth of a thousandth of its
// font size of where Qt put it, and positions are kept relative to the text's
// start, so nothing drifts along a run or a page.
//
// Only what Qt writes is rewritten: a file, a page or a text whose form is
// not the one expected stays as it was. Returns an empty array when nothing
// could be made smaller. The pages are rewritten on several threads;
// `zwischendurch` is called now and then on the caller's (a long file takes
// a while; the caller may let its windows repaint).
QByteArray PdfVerdichten(const QByteArray &pdf, const std::function<void()> &zwischendurch = {});

// What became of a file handed to PdfDateiVerdichten.
enum class PdfVerdichtung {
    Ersetzt,          // replaced by its smaller form
    Unveraendert,     // a complete PDF file, left as it was (nothing to gain, or not in Qt's form)
    Unlesbar,         // no complete PDF file: it cannot be read whole, or its cross-reference
                      // table, an object it names or its trailer is missing or cut off
    NichtGeschrieben, // a complete PDF file whose smaller form could not be written; it stays as it was
};

// Replaces the PDF file by its smaller form (PdfVerdichten) through an
// Ersatzdatei. Only an Ersetzt file was changed.
PdfVerdichtung PdfDateiVerdichten(const QString &pfad, const std::function<void()> &zwischendurch = {});
// The same for a file's bytes: Ersetzt with the smaller form in kleiner;
// kleiner stays empty otherwise (NichtGeschrieben: too large to rewrite).
PdfVerdichtung PdfInhaltVerdichten(const QByteArray &pdf, QByteArray &kleiner,
                                   const std::function<void()> &zwischendurch = {});
