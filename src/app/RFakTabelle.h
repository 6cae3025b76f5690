#pragma once

// Rows of the built-in R-share table as written in the source: day of the
// year, "dd.mm." and the cumulative share in percent per region. The table
// dsy3 widens the first four regions from single precision (see Referenzdaten).
constexpr int RFakTage = 365;
constexpr int RFakGebiete = 5;

struct RFakZeile
{
    int Tag_nr;
    const char *Datum;
    double Anteil[RFakGebiete]; // Sueddt_1, Mittelgeb_2, NW_tiefl_3, NO_tiefl_4, DerezorZurazu
};

extern const RFakZeile RFakZeilen[RFakTage];
