#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Qt's PDF writer places every glyph with a text operator of its own
// ("dx dy Td <glyph> Tj", one line per glyph), which makes up most of a
// printed sheet's bytes. PdfVerdichten rewrites the page contents of such a
// file: the glyphs of one run of text go out as one string behind one
// position ("dx dy Td (…) Tj", or "[(…) n (…)] TJ" where the font's widths
// and Qt's positions part), and the page is compressed again. Everything else
// (objects, fonts, pictures, lines, order) stays byte for byte; the cross
// reference table is written anew.
//
// A glyph lands within three thousandths of its font size of where Qt put
// it; positions are kept relative to the text's start, so nothing drifts
// along a page.
//
// Only what Qt writes is rewritten: a file, a page or a text whose form is
// not the one expected stays as it was. Returns an empty array when nothing
// could be made smaller. The pages are rewritten on several threads;
// `zwischendurch` is called now and then on the caller's (a long file takes
// a while; the caller may let its windows repaint).
QByteArray PdfVerdichten(const QByteArray &pdf, const std::function<void()> &zwischendurch = {});

// Replaces the PDF file by its smaller form (PdfVerdichten) through an
// Ersatzdatei. A file that cannot be read, made smaller or written stays as
// it was; returns whether it was replaced.
bool PdfDateiVerdichten(const QString &pfad, const std::function<void()> &zwischendurch = {});
