#pragma once

#include <QColor>

// Types and colours shared by the input controls.

// Colour of a read-only control (the colour value 12778748), and the error
// colour of a data-aware edit whose field is null, zero or blank.
inline constexpr QColor ReadOnlyFarbe = QColor(252, 252, 194);
inline constexpr QColor FehlerFarbe = QColor(243, 175, 175);

// Reaction of a number field above its maximum and below its minimum.
// Ordinal = maximum reaction + 5 * minimum reaction, with the reactions
// Free 0 (none), Korr 1 (silent correction), MKor 2 (correction with a warning),
// Grenz 3 (warning, value stays, focus back), Frag 4 (question, value stays).
enum MinMaxTest : int {
    Max_Free_Min_Free = 0,
    Max_Korr_Min_Free = 1,
    Max_MKor_Min_Free = 2,
    Max_Grenz_Min_Free = 3,
    Max_Frag_Min_Free = 4,
    Max_Free_Min_Korr = 5,
    Max_Korr_Min_Korr = 6,
    Max_MKor_Min_Korr = 7,
    Max_Grenz_Min_Korr = 8,
    Max_Frag_Min_Korr = 9,
    Max_Free_Min_MKor = 10,
    Max_Korr_Min_MKor = 11,
    Max_MKor_Min_MKor = 12,
    Max_Grenz_Min_MKor = 13,
    Max_Frag_Min_MKor = 14,
    Max_Free_Min_Grenz = 15,
    Max_Korr_Min_Grenz = 16,
    Max_MKor_Min_Grenz = 17,
    Max_Grenz_Min_Grenz = 18,
    Max_Frag_Min_Grenz = 19,
    Max_Free_Min_Frag = 20,
    Max_Korr_Min_Frag = 21,
    Max_MKor_Min_Frag = 22,
    Max_Grenz_Min_Frag = 23,
    Max_Frag_Min_Frag = 24,
};

// The five reactions, numbered as in the ordinal of MinMaxTest.
enum class GrenzReaktion : int { Free = 0, Korr = 1, MKor = 2, Grenz = 3, Frag = 4 };

constexpr GrenzReaktion ReaktionUeberMax(MinMaxTest test)
{
    return static_cast<GrenzReaktion>(static_cast<int>(test) % 5);
}

constexpr GrenzReaktion ReaktionUnterMin(MinMaxTest test)
{
    return static_cast<GrenzReaktion>(static_cast<int>(test) / 5);
}

// Whether a number field may be left empty.
enum TLeerErlaubt : int { NichtErlaubt = 0, Erlaubt = 1 };

// Stored with the controls, without behaviour.
enum RueckSchreibenBeiExit : int { Rueckschreiben = 0, NichtRueckschreiben = 1 };

// The spreadsheet position and write-back switch that the controls store
// without behaviour (ExcelSpalte, ExcelBlatt, IsRueckschreibenbeiExit); a
// control inherits them from here.
class ExcelAngaben
{
public:
    int ExcelSpalte() const { return FExcelSpalte; }
    void setExcelSpalte(int wert) { FExcelSpalte = wert; }
    int ExcelBlatt() const { return FExcelBlatt; }
    void setExcelBlatt(int wert) { FExcelBlatt = wert; }
    RueckSchreibenBeiExit IsRueckschreibenbeiExit() const { return FIsRueckschreibenbeiExit; }
    void setIsRueckschreibenbeiExit(RueckSchreibenBeiExit wert) { FIsRueckschreibenbeiExit = wert; }

private:
    int FExcelSpalte = 0;
    int FExcelBlatt = 0;
    RueckSchreibenBeiExit FIsRueckschreibenbeiExit = NichtRueckschreiben;
};
