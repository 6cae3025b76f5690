#pragma once

#include "controls/EigeneKonstanten.h"

#include <QColor>
#include <QLineEdit>

// The base text field of the input controls: passes its hint to the hint
// hook, remembers its text when it is entered so that Esc can restore it,
// keeps the flag EingabeGeaendert up to date, moves the focus on with Enter
// and the arrow keys, and shows a read-only state by colour (RO).
//
// The platform edit's steps map onto Qt as follows: DoEnter/DoExit run from
// focusInEvent/focusOutEvent when the focus moves inside the window (a mere
// window change enters or leaves nothing); Change runs on textChanged; a key
// event is handled in two steps, KeyDown with the key code, then KeyPress
// with the typed character (see Tastatur.h). The window's own handlers are
// the signals OnEnter, OnExit, OnChange, OnKeyPress and OnKeyDown, emitted
// as the first step of each (connect them directly: the key signals may
// replace or clear the key).
class TStringEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TStringEdit(QWidget *parent = nullptr);

    static const QColor ReadOnlyFarbe; // RGB 252, 252, 194

    bool RO() const { return FRO; }
    void SetRO(bool wert);

    int ExcelSpalte() const { return FExcelSpalte; }
    void setExcelSpalte(int spalte) { FExcelSpalte = spalte; }
    int ExcelBlatt() const { return FExcelBlatt; }
    void setExcelBlatt(int blatt) { FExcelBlatt = blatt; }
    RueckSchreibenBeiExit IsRueckschreibenbeiExit() const { return FIsRueckschreibenbeiExit; }
    void setIsRueckschreibenbeiExit(RueckSchreibenBeiExit wert) { FIsRueckschreibenbeiExit = wert; }

    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool wert) { m_autoSelect = wert; }
    QString Hint() const { return toolTip(); }
    void setHint(const QString &hinweis) { setToolTip(hinweis); }

    // The platform's colour and tab stop, as the read-only look changes them.
    QColor Color() const;
    void setColor(const QColor &farbe);
    bool TabStop() const;
    void setTabStop(bool wert);

    // Start of the selection, or the caret when nothing is selected.
    int SelStart() const;
    // The minus test of the number fields' key filters: no '-' in the text,
    // the caret at position 0, and the field not unsigned.
    bool MinusErlaubt() const;

    // True when the text holds nothing but blanks and control characters.
    static bool TextIstLeer(const QString &text);

    // From entering the control until leaving it.
    bool Eingetreten() const { return IsIn; }

signals:
    void OnEnter();
    void OnExit();
    void OnChange();
    void OnKeyPress(QChar &Key);
    void OnKeyDown(int &Key, Qt::KeyboardModifiers Shift);

protected:
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Change();
    // Key set to a null QChar consumes the typed character; another
    // character replaces it.
    virtual void KeyPress(QChar &Key);
    // Key set to 0 consumes the key.
    virtual void KeyDown(int &Key, Qt::KeyboardModifiers Shift);
    // The number fields are unsigned when their IsUnsigned says so.
    virtual bool IstUnsigned() const { return false; }

    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QString MerkString;
    bool FRO = false;
    bool TabMerk = false;
    QColor FGrundFarbe = Qt::white;
    int FExcelSpalte = 0;
    int FExcelBlatt = 0;
    RueckSchreibenBeiExit FIsRueckschreibenbeiExit = NichtRueckschreiben;
    long double FMinwert = 0; // the whole-number limits of the integer field
    long double FMaxWert = 0;
    bool IsIn = false;

private:
    bool m_autoSelect = true;
    bool m_getippt = false; // the coming change is the user's edit
};
